// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Who gets a place: the share of one address, the busy answers past the cap, the
// refusal past those; and the cap that fits the limit of open files.

#include "serve/admission.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>

#include <vector>

namespace quindle::test {
namespace {

TEST(Admission, OneAddressGetsItsShareAndThePlacesPastTheCapAnswerBusy) {
    AdmissionCounts counts(10, 3);  // and 8 busy places
    const struct {
        const char* address;
        Admission admission;
    } steps[] = {
        {"a", Admission::kServe},  {"a", Admission::kServe}, {"a", Admission::kServe},
        {"a", Admission::kBusy},  // past its share, while others still get places
        {"b", Admission::kServe},  {"b", Admission::kServe}, {"b", Admission::kServe},
        {"c", Admission::kServe},  {"c", Admission::kServe}, {"c", Admission::kServe},
        {"d", Admission::kServe},  // the tenth
        {"e", Admission::kBusy},   {"e", Admission::kBusy},  {"e", Admission::kBusy},
        {"e", Admission::kBusy},   {"e", Admission::kBusy},  {"e", Admission::kBusy},
        {"e", Admission::kBusy},  // the eighth busy one
        {"e", Admission::kRefuse},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(counts.Admit(steps[i].address), steps[i].admission) << i;
    }
    // A place given back is a place again, for the address it was counted by.
    counts.Release("a", Admission::kServe);
    EXPECT_EQ(counts.Admit("e"), Admission::kServe);
    counts.Release("a", Admission::kBusy);
    EXPECT_EQ(counts.Admit("a"), Admission::kBusy);
    EXPECT_EQ(counts.Admit("a"), Admission::kRefuse);
}

TEST(Admission, TheCapFitsTheLimitOfOpenFiles) {
    const struct {
        unsigned asked;
        uint64_t openFiles;
        unsigned threads;
        unsigned cap;
    } cases[] = {
        {128, 1024, 8, 128}, {1000, 1024, 8, 781},  // 16 + 32 reserved; 781 + 195 busy places = 976
        {256, 64, 1, 35},                           // 20 reserved; 35 + 8 busy places = 43
        {64, 28, 1, 0},                             // 20 reserved and 8 busy places leave none
        {64, 29, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectionsWithin(c.asked, c.openFiles, c.threads), c.cap) << c.openFiles;
    }
}

TEST(Admission, AnIpv6PeerCountsByItsNetworkAndAMappedOneAsIpv4) {
    const auto keyOf = [](int family, const char* text) {
        sockaddr_storage storage{};
        if (family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
            v4->sin_family = AF_INET;
            ::inet_pton(AF_INET, text, &v4->sin_addr);
        } else {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
            v6->sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, text, &v6->sin6_addr);
        }
        return AddressKeyOf(reinterpret_cast<sockaddr*>(&storage));
    };
    EXPECT_EQ(keyOf(AF_INET, "192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(keyOf(AF_INET6, "2001:db8:1:2:aaaa::1"), "2001:db8:1:2::/64");
    EXPECT_EQ(keyOf(AF_INET6, "2001:db8:1:2:bbbb::9"), keyOf(AF_INET6, "2001:db8:1:2::1"));
    EXPECT_EQ(keyOf(AF_INET6, "::ffff:192.0.2.7"), "192.0.2.7");
}

}  // namespace
}  // namespace quindle::test
