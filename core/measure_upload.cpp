#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "core/abandoned_upload.h"
#include "core/globals.h"
#include "core/measure.h"
#include "core/measure_messages.h"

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

std::string RemoteName(const std::string& localPath) {
    return localPath.substr(localPath.find_last_of('/') + 1);
}

// Sends the file block by block until it is all sent, a write fails, the time runs
// out or the user stops. A block the client took only in part is finished first.
void SendBlocks(std::FILE* local, RemoteFile& remote, TransferMeter& meter) {
    std::vector<std::byte> buffer(kBlockSize);
    std::span<const std::byte> pending;
    while (meter.Count() < meter.Expected() && meter.TimeLeft()) {
        if (pending.empty()) {
            const size_t n = std::fread(buffer.data(), 1, buffer.size(), local);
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
        if (CancelTest) {
            return;
        }
    }
}

}  // namespace

TransferResult MeasureUpload(const MeasurementPlatform& platform, ProgressView& view,
                             const std::string& localPath, TransferReport* report) {
    uint64_t length = 0;
    LocalFile local = OpenLocalFile(localPath, length);
    TransferMeter meter(platform.clock, view, length, TestSettings.MaxKbps,
                        TestSettings.MaxTestTime);
    meter.Prepare();
    const std::string uploadFailed = "Unable to upload " + localPath;
    if (!local) {
        ReportFailure(platform.notifier, uploadFailed);
        return {};
    }

    auto session = platform.client.OpenSession(kAgentName, [&] { return meter.KeepWaiting(); });
    if (!session) {
        ReportFailure(platform.notifier, "Unable to connect to the internet");
        return {};
    }
    // Only the low 16 bits of the setting reach the connection.
    const FtpLogin login{TestSettings.FTPHost, static_cast<uint16_t>(TestSettings.FTPPort),
                         TestSettings.FTPUser, TestSettings.FTPPass};
    auto connection = session->ConnectFtp(login);
    if (!connection) {
        ReportFailure(platform.notifier, "Unable to connect to " + TestSettings.FTPHost);
        return {};
    }
    const ConnectionFigures figures = connection->Figures();
    if (report) {
        report->connection = figures;
    }
    if (!TestSettings.FTPDir.empty()) {
        connection->SetCurrentDirectory(TestSettings.FTPDir);
    }
    const std::string remoteName = RemoteName(localPath);
    auto remote = connection->OpenFileForWrite(remoteName);
    if (!remote) {
        ReportFailure(platform.notifier, uploadFailed);
        return {};
    }
    const OpenRemoteFileNote note({login, TestSettings.FTPDir, remoteName});

    meter.Start();
    SendBlocks(local.get(), *remote, meter);
    if (meter.Count() >= meter.Expected() && !CancelTest) {
        // The whole file went out: the clock stops when the server has confirmed it,
        // so bytes still in socket buffers do not flatter the rate.
        meter.AwaitConfirmation();
        if (remote->Close()) {
            meter.Confirmed();
        }
    } else if (CancelTest || !meter.TimeLeft()) {
        // Cut short: what left our socket but still sits in the network's queues has
        // not crossed the link, so only what the server's end acknowledged counts.
        // (A failed write keeps its count: the connection is gone, and with it the
        // kernel's account.)
        if (const auto acknowledged = remote->BytesAcknowledged()) {
            meter.LimitCount(*acknowledged);
        }
    }
    meter.Stop();
    if (report) {
        *report = meter.Report();
        report->connection = figures;
    }
    remote.reset();
    connection->DeleteFile(remoteName);
    connection.reset();
    session.reset();
    local.reset();

    WarnIfIncomplete(meter, platform.notifier,
                     "Unable to upload entire file. Results may be inaccurate.");
    return meter.Result();
}

}  // namespace quindle
