// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Field-by-field comparison of two settings records, so a failure names the field.

#include <gtest/gtest.h>

#include "core/test_settings.h"

namespace quindle::test {

inline void ExpectSettings(const TestSettingsRecord& actual, const TestSettingsRecord& expected) {
    EXPECT_EQ(actual.DownloadFileURL, expected.DownloadFileURL);
    EXPECT_EQ(actual.DownloadFileSize, expected.DownloadFileSize);
    EXPECT_EQ(actual.FTPHost, expected.FTPHost);
    EXPECT_EQ(actual.FTPUser, expected.FTPUser);
    EXPECT_EQ(actual.FTPPass, expected.FTPPass);
    EXPECT_EQ(actual.FTPDir, expected.FTPDir);
    EXPECT_EQ(actual.FTPPort, expected.FTPPort);
    EXPECT_EQ(actual.UploadSize, expected.UploadSize);
    EXPECT_EQ(actual.UploadURL, expected.UploadURL);
    EXPECT_EQ(actual.Connections, expected.Connections);
    EXPECT_EQ(actual.Latency, expected.Latency);
    EXPECT_EQ(actual.History, expected.History);
    EXPECT_EQ(actual.FarEnd, expected.FarEnd);
    EXPECT_EQ(actual.MaxKbps, expected.MaxKbps);
    EXPECT_EQ(actual.MaxTestTime, expected.MaxTestTime);
    EXPECT_EQ(actual.DoDownloadTest, expected.DoDownloadTest);
    EXPECT_EQ(actual.DoUploadTest, expected.DoUploadTest);
    EXPECT_EQ(actual.SaveResults, expected.SaveResults);
}

}  // namespace quindle::test
