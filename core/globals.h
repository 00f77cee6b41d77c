#pragma once

#include <cstdint>
#include <string>

namespace quindle {

// The settings every part of the program works from. Filled by reading the
// settings file and by the options dialog's OK; everything else only reads them.
struct TestSettingsRecord {
    std::string DownloadFileURL;
    // A byte count: 0 to 2^63 - 1 (a file of the original platform holds at most 2^32 - 1).
    int64_t DownloadFileSize = 0;
    std::string FTPHost;
    std::string FTPUser;
    std::string FTPPass;
    std::string FTPDir;
    int32_t FTPPort = 0;
    // Bytes of incompressible data the upload sends; 0 sends the program's own file.
    int64_t UploadSize = 0;
    int32_t MaxKbps = 0;
    int32_t MaxTestTime = 0;
    bool DoDownloadTest = false;
    bool DoUploadTest = false;
    bool SaveResults = false;
};

extern TestSettingsRecord TestSettings;

// Set by the Stop click while a test runs; read by the running test after each pump.
extern bool CancelTest;

}  // namespace quindle
