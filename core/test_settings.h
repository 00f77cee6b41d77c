// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace quindle {

// The settings a run works from, as the settings file and the Configure dialog hold
// them. A run takes them as a value when it starts.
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
    // Where the upload goes instead of the FTP server above (ftp, ftps, sftp, http,
    // https); empty: the FTP settings. The login is FTPUser and FTPPass.
    std::string UploadURL;
    // How many connections each test opens at once: 1 to 32, or 0 to let each test
    // choose (as many as still raise the rate, up to 16).
    int32_t Connections = 1;
    // Whether the run measures latency, at rest and under each test's load. On where
    // the settings file does not say; a record made in code leaves it off.
    bool Latency = false;
    // Whether every run's record is added to the history file (as Latency: on where
    // the settings file does not say).
    bool History = false;
    int32_t MaxKbps = 0;
    int32_t MaxTestTime = 0;
    bool DoDownloadTest = false;
    bool DoUploadTest = false;
    bool SaveResults = false;
    // The far end typed in Configure or set by --set (quindle --serve's address, or a
    // responsiveness configuration's); the addresses it stands for are in the fields
    // above, so that they can still be changed one by one.
    std::string FarEnd{};  // a default, so records made by field name may leave it out
    // The way out every connection takes: a network interface's name or a local
    // address (empty: the system's choice), and the address family, "any", "4" or "6"
    // (empty: any).
    std::string Interface{};
    std::string AddressFamily{};
};

}  // namespace quindle
