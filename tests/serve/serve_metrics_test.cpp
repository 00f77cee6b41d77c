// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The far end's figures as Prometheus reads them: a duration on a bucket's bound
// counts in that bucket, the buckets add up, the +Inf bucket and _count are every
// request; the routes that share a label.

#include "serve/serve_metrics.h"

#include <gmock/gmock.h>

namespace quindle::test {
namespace {

using ::testing::HasSubstr;

TEST(ServeMetrics, DurationsFallInTheirBucketsAndAddUp) {
    ServeMetrics metrics(16);
    for (const double seconds : {0.005, 0.0051, 1.0, 700.0}) {
        metrics.RequestEnded({Endpoint::kDownload, 200, Ending::kComplete, seconds});
    }
    metrics.RequestEnded({Endpoint::kTooLarge, 413, Ending::kComplete, 0});
    metrics.RequestEnded({Endpoint::kLatency, 0, Ending::kClientGone, 0});
    const std::string text = metrics.Text();
    const std::string bucket =
        "\nquindle_serve_request_duration_seconds_bucket{route=\"download\",";
    for (const auto& [bound, count] : {std::pair{"0.005", "2"},  // the bound and the one too large
                                       {"0.01", "3"},
                                       {"0.5", "3"},
                                       {"1", "4"},
                                       {"600", "4"},
                                       {"+Inf", "5"}}) {
        EXPECT_THAT(text, HasSubstr(bucket + "le=\"" + bound + "\"} " + count + "\n")) << bound;
    }
    EXPECT_THAT(text,
                HasSubstr("\nquindle_serve_request_duration_seconds_count{route=\"download\"} "
                          "5\n"));
    EXPECT_THAT(text, HasSubstr("\nquindle_serve_requests_total{route=\"download\",status=\"413\","
                                "ending=\"complete\"} 1\n"));
    EXPECT_THAT(text, HasSubstr("\nquindle_serve_requests_total{route=\"latency\",status=\"none\","
                                "ending=\"client-gone\"} 1\n"));
    EXPECT_THAT(text, HasSubstr("\nquindle_serve_connections_limit 16\n"));
}

}  // namespace
}  // namespace quindle::test
