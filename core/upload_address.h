// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "core/test_settings.h"
#include "platform/internet_client.h"

namespace quindle {

// Where an Upload URL sends the upload: the protocol, the host and port (the
// protocol's own port when the address names none), and the path. For FTP, FTPS and
// SFTP the path is the folder the file goes to; for HTTP and HTTPS the address itself
// is what is stored to (a path ending in '/' gets the file's name), with "#post" at
// its end for a POST instead of a PUT. A user part in the address is left out: the
// login is the FTP boxes'.
struct UploadAddress {
    StoreProtocol protocol = StoreProtocol::Ftp;
    std::string host;
    uint16_t port = 0;
    std::string folder;   // FTP, FTPS, SFTP: decoded, without a leading '/' for FTP
    std::string address;  // HTTP, HTTPS: without user part and fragment
    bool post = false;
};

// Nothing when the address is not ftp://, ftps://, sftp://, http:// or https:// with a
// host, or its port is not a number from 1 to 65535.
std::optional<UploadAddress> ParseUploadAddress(const std::string& url);

// A user or password typed into the Upload URL becomes the FTP user or password, and
// the address loses its user part: a password is never kept in an address, where it
// would be shown, logged and stored in the clear. True when it changed anything.
bool TakeLoginFromUploadUrl(TestSettingsRecord& settings);

}  // namespace quindle
