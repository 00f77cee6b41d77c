// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A far end as users type it, and the settings it stands for.

#include "core/far_end_address.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

TEST(FarEndAddress, WhatIsTypedNamesTheFarEndsRoutes) {
    const struct {
        const char* typed;
        const char* download;  // nullptr: refused
        const char* upload;
    } cases[] = {
        {"192.168.1.20:8642", "http://192.168.1.20:8642/download/100000000",
         "http://192.168.1.20:8642/upload"},
        {"  far.example  ", "http://far.example:8642/download/100000000",
         "http://far.example:8642/upload"},
        {"https://far.example:9000/", "https://far.example:9000/download/100000000",
         "https://far.example:9000/upload"},
        {"http://far.example/speed/", "http://far.example:8642/speed/download/100000000",
         "http://far.example:8642/speed/upload"},
        {"[fe80::1]:8642", "http://[fe80::1]:8642/download/100000000",
         "http://[fe80::1]:8642/upload"},
        {"fe80::1", "http://[fe80::1]:8642/download/100000000", "http://[fe80::1]:8642/upload"},
        {"", nullptr, nullptr},
        {"far.example:0", nullptr, nullptr},
        {"far.example:port", nullptr, nullptr},
        {"ftp://far.example", nullptr, nullptr},
        {"far example", nullptr, nullptr},
        {"me@far.example", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto addresses = FarEndAddressesOf(c.typed);
        ASSERT_EQ(addresses.has_value(), c.download != nullptr);
        if (addresses) {
            EXPECT_EQ(addresses->kind, FarEndKind::kQuindleServe);
            EXPECT_EQ(addresses->downloadURL, c.download);
            EXPECT_EQ(addresses->uploadURL, c.upload);
        }
    }
}

TEST(FarEndAddress, AResponsivenessConfigurationIsKnownByItsPath) {
    for (const char* typed :
         {"https://far.example/.well-known/nq", "far.example/.well-known/nq/"}) {
        SCOPED_TRACE(typed);
        const auto addresses = FarEndAddressesOf(typed);
        ASSERT_TRUE(addresses);
        EXPECT_EQ(addresses->kind, FarEndKind::kResponsivenessConfig);
    }
}

// The user's own upload size stays; the far end's size goes with its download address.
TEST(FarEndAddress, AppliedItSetsBothTestsAndTheProbes) {
    TestSettingsRecord settings;
    settings.DownloadFileSize = 5;
    settings.UploadSize = 7;
    ApplyFarEnd(*FarEndAddressesOf("10.0.0.2:8642"), settings);
    EXPECT_EQ(settings.DownloadFileURL, "http://10.0.0.2:8642/download/100000000");
    EXPECT_EQ(settings.DownloadFileSize, kFarEndTestBytes);
    EXPECT_EQ(settings.UploadURL, "http://10.0.0.2:8642/upload");
    EXPECT_EQ(settings.UploadSize, 7);
    EXPECT_TRUE(settings.DoDownloadTest && settings.DoUploadTest && settings.Latency);

    TestSettingsRecord fresh;
    ApplyFarEnd(*FarEndAddressesOf("10.0.0.2:8642"), fresh);
    EXPECT_EQ(fresh.UploadSize, kFarEndTestBytes);

    TestSettingsRecord configured;
    configured.DownloadFileURL = "http://mine/";
    ApplyFarEnd(*FarEndAddressesOf("https://far.example/.well-known/nq"), configured);
    EXPECT_EQ(configured.DownloadFileURL, "http://mine/");
    EXPECT_FALSE(configured.DoDownloadTest);
    EXPECT_TRUE(configured.Latency);
}

}  // namespace
}  // namespace quindle
