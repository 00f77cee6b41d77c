// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "base/agent_name.h"
#include "core/abandoned_upload.h"
#include "core/incompressible_data.h"
#include "core/measure.h"
#include "core/measure_messages.h"
#include "core/upload_address.h"

namespace quindle {

namespace {

constexpr size_t kLocalReadAheadBytes = 256 * 1024;

// Closes the file, then lets go of the buffer the stream read ahead into.
struct FileCloser {
    std::unique_ptr<char[]> readAhead;
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using LocalFile = std::unique_ptr<std::FILE, FileCloser>;

// The local file and its length, or nothing when it cannot be read.
LocalFile OpenLocalFile(const std::string& path, uint64_t& length) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    length = std::filesystem::file_size(path, error);
    if (error) {
        return nullptr;
    }
    LocalFile file(std::fopen(path.c_str(), "rb"),
                   FileCloser{std::make_unique<char[]>(kLocalReadAheadBytes)});
    if (file) {
        // Blocks are 4096 bytes, the size of the stream's own buffer, so without a
        // larger one every block would be a system call of its own.
        std::setvbuf(file.get(), file.get_deleter().readAhead.get(), _IOFBF, kLocalReadAheadBytes);
    }
    return file;
}

// What the upload sends: the program's own file, or, when a size is set, that many
// bytes that no compression on the way can shrink, for an upload as long as the
// link needs.
class UploadSource {
  public:
    // False when the program's file is to be sent and cannot be read.
    bool Open(const std::string& localPath, int64_t uploadSize) {
        if (uploadSize > 0) {
            length_ = static_cast<uint64_t>(uploadSize);
            data_.emplace();
            return true;
        }
        file_ = OpenLocalFile(localPath, length_);
        return file_ != nullptr;
    }
    uint64_t Length() const { return length_; }
    // The next block; 0 at the end, or when the file cannot be read.
    size_t Read(std::span<std::byte> block) {
        if (file_) {
            return std::fread(block.data(), 1, block.size(), file_.get());
        }
        const size_t n = std::min<uint64_t>(block.size(), length_ - generated_);
        data_->Fill(block.first(n));
        generated_ += n;
        return n;
    }
    void Close() { file_.reset(); }

  private:
    LocalFile file_;
    std::optional<IncompressibleData> data_;
    uint64_t length_ = 0;
    uint64_t generated_ = 0;
};

std::string RemoteName(const std::string& localPath) {
    return localPath.substr(localPath.find_last_of('/') + 1);
}

// Sends the source block by block until it is all sent, a write fails, the time runs
// out or the user stops. A block the client took only in part is finished first.
void SendBlocks(UploadSource& source, RemoteFile& remote, TransferMeter& meter) {
    std::vector<std::byte> buffer(kBlockSize);
    std::span<const std::byte> pending;
    while (meter.Count() < meter.Expected() && meter.TimeLeft()) {
        if (pending.empty()) {
            const size_t n = source.Read(buffer);
            if (n == 0) {
                return;  // the file ended early or could not be read: incomplete
            }
            pending = std::span(buffer).first(n);
        }
        const WriteResult written = remote.Write(pending);
        if (!written.ok) {
            return;
        }
        pending = pending.subspan(written.bytes);
        meter.AddBlock(written.bytes);
        if (meter.StopRequested()) {
            return;
        }
    }
}

// A server may refuse to delete a file it is still storing (the end of a store cut
// short reaches it late): the delete is tried again until the closing allowance is
// spent. Through a proxy the first answer to SIZE is the server's count of the store.
DeleteOutcome DeleteRemoteFile(StoreConnection& connection, const std::string& name,
                               TransferMeter& meter) {
    constexpr int kAttempts = 10;
    constexpr int kPauseSlices = 50;  // of 5 ms: a quarter of a second between attempts
    DeleteOutcome outcome = connection.DeleteFile(name);
    const std::optional<uint64_t> stored = outcome.storedBytes;
    for (int attempt = 1; outcome.left && attempt < kAttempts; ++attempt) {
        for (int slice = 0; slice < kPauseSlices; ++slice) {
            if (!meter.KeepWaiting()) {
                return {true, stored};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        outcome = connection.DeleteFile(name);
    }
    outcome.storedBytes = stored;
    return outcome;
}

}  // namespace

UploadTest UploadTestOf(const TestSettingsRecord& settings, const std::string& programFile) {
    // Only the low 16 bits of the port setting reach the connection.
    UploadTest test{{settings.FTPHost, static_cast<uint16_t>(settings.FTPPort), settings.FTPUser,
                     settings.FTPPass},
                    {},
                    settings.FTPDir,
                    programFile,
                    settings.UploadSize,
                    {settings.MaxKbps, settings.MaxTestTime}};
    if (settings.UploadURL.empty()) {
        return test;
    }
    const std::optional<UploadAddress> address = ParseUploadAddress(settings.UploadURL);
    if (!address) {
        test.addressProblem =
            "The Upload URL is not an ftp, ftps, sftp, http or https address with a host.";
        return test;
    }
    test.login.protocol = address->protocol;
    test.login.host = address->host;
    test.login.port = address->port;
    test.login.address = address->address;
    test.login.post = address->post;
    test.folder = address->folder;
    return test;
}

TransferResult MeasureUpload(const MeasurementPlatform& platform, ProgressView& view,
                             const UploadTest& test, const StopRequest& stop,
                             TransferReport* report) {
    const std::string& localPath = test.localPath;
    const StoreLogin& login = test.login;
    UploadSource source;
    const bool opened = source.Open(localPath, test.generatedBytes);
    TransferMeter meter(platform.clock, view, stop, source.Length(), test.limits);
    meter.Prepare();
    const std::string uploadFailed = "Unable to upload " + localPath;
    if (!opened || !test.addressProblem.empty()) {
        ReportFailure(platform.notifier, stop, WithReason(uploadFailed, test.addressProblem));
        return {};
    }

    auto session = platform.client.OpenSession(kAgentName, [&] { return meter.KeepWaiting(); });
    if (!session) {
        ReportFailure(platform.notifier, stop, "Unable to connect to the internet");
        return {};
    }
    auto connection = session->ConnectStore(login);
    if (!connection) {
        ReportFailure(platform.notifier, stop,
                      WithReason("Unable to connect to " + login.host, session->FailureReason()));
        return {};
    }
    const ConnectionFigures figures = connection->Figures();
    if (report) {
        report->connection = figures;
    }
    if (!test.folder.empty()) {
        connection->SetCurrentDirectory(test.folder);
    }
    const std::string remoteName = RemoteName(localPath);
    auto remote = connection->OpenFileForWrite(remoteName, source.Length());
    if (!remote) {
        ReportFailure(platform.notifier, stop,
                      WithReason(uploadFailed, connection->FailureReason()));
        return {};
    }
    const OpenRemoteFileNote note({login, test.folder, remoteName});

    meter.Start();
    meter.FollowAcknowledged([&remote] { return remote->Progress(); });
    SendBlocks(source, *remote, meter);
    if (meter.Count() >= meter.Expected() && !stop.Requested()) {
        // The whole file went out: the clock stops when the server has confirmed it,
        // so bytes still in socket buffers do not flatter the rate.
        meter.AwaitConfirmation();
        meter.EndConfirmation(remote->Close());
    } else if (stop.Requested() || !meter.TimeLeft()) {
        // Cut short: what left our socket but still sits in the network's queues has
        // not crossed the link, so only what the far end acknowledged counts. (A failed
        // write keeps its count: the connection is gone, and with it the kernel's account.)
        meter.CountOnlyAcknowledged();
    }
    const bool cutShort = meter.Count() < meter.Expected() || stop.Requested();
    meter.Stop();
    remote.reset();
    const DeleteOutcome deleted = DeleteRemoteFile(*connection, remoteName, meter);
    if (cutShort && connection->ThroughProxy()) {
        meter.CountWhatTheServerHolds(deleted.storedBytes);
    }
    if (report) {
        *report = meter.Report();
        report->connection = figures;
    }
    connection.reset();
    session.reset();
    source.Close();

    WarnIfIncomplete(meter, platform.notifier,
                     "Unable to upload entire file. Results may be inaccurate.");
    if (deleted.left) {
        platform.notifier.Beep(BeepKind::Exclamation);
        platform.notifier.ShowMessage(BoxKind::Warning,
                                      "Unable to delete " + remoteName + " on " + login.host + ".");
    }
    return meter.Result();
}

}  // namespace quindle
