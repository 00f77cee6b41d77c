#pragma once

#include <cstdint>
#include <string>

namespace quindle {

// The settings every part of the program works from. Filled by reading the
// settings file and by the options dialog's OK; everything else only reads them.
struct TestSettingsRecord {
    std::string DownloadFileURL;
    int32_t DownloadFileSize = 0;
    std::string FTPHost;
    std::string FTPUser;
    std::string FTPPass;
    std::string FTPDir;
    int32_t FTPPort = 0;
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
