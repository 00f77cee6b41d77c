// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/agent_name.h"
#include "core/abandoned_upload.h"
#include "core/connection_ramp.h"
#include "core/load_probes.h"
#include "core/measure.h"
#include "core/measure_messages.h"
#include "core/upload_address.h"
#include "core/upload_source.h"
#include "core/url_text.h"

namespace quindle {

namespace {

// One store of the test: its connection, the file on the server and what it sends.
struct Store {
    std::unique_ptr<StoreConnection> connection;
    std::unique_ptr<RemoteFile> remote;
    std::unique_ptr<OpenRemoteFileNote> note;
    UploadSource source;
    std::string name;
    std::vector<std::byte> buffer;
    std::span<const std::byte> pending;  // of buffer: what the client has not taken yet
    uint64_t sent = 0;
    // What its far end had acknowledged when last asked, where it tells: a share of a
    // test cut short counts what the total counts.
    std::optional<uint64_t> acknowledged;
    uint64_t lastWriteUs = 0;
    bool sending = false;
    // The server was asked for the file but the open failed (or was given up): it
    // may hold the file all the same.
    bool openTried = false;
};

// The name of the i-th store: the program's own, then "-2", "-3" after it.
std::string StoreName(const std::string& localPath, size_t i) {
    const std::string name = localPath.substr(localPath.find_last_of('/') + 1);
    return i == 0 ? name : name + "-" + std::to_string(i + 1);
}

// One block (or what is left of it) to the store; false when it has no more to send.
// Without waitForRoom, only what fits now is handed over.
bool SendBlock(Store& store, TransferMeter& meter, TickCounter& clock, bool waitForRoom) {
    if (store.pending.empty()) {
        const size_t n = store.source.Read(store.buffer);
        if (n == 0) {
            return false;  // the file ended early or could not be read: incomplete
        }
        store.pending = std::span(store.buffer).first(n);
    }
    const WriteResult written = waitForRoom ? store.remote->Write(store.pending)
                                            : store.remote->WriteWhatFits(store.pending);
    if (!written.ok) {
        return false;
    }
    store.pending = store.pending.subspan(written.bytes);
    store.sent += written.bytes;
    if (written.bytes > 0) {
        store.lastWriteUs = clock.NowMicroseconds();
    }
    meter.AddBlock(written.bytes);  // with none, still the pump and the time limit
    return store.sent < store.source.Length();
}

// Hands the store its source block by block: together with others, until its client
// takes no more for now; alone, one block, waiting for room. A store that stops
// before its end cuts the test short. What it took this time.
uint64_t FeedStore(Store& store, TransferMeter& meter, TickCounter& clock, bool together) {
    const uint64_t before = store.sent;
    for (uint64_t last = before;; last = store.sent) {
        store.sending = SendBlock(store, meter, clock, !together);
        if (!together || !store.sending || store.sent == last || meter.StopRequested()) {
            break;
        }
    }
    if (!store.sending && store.sent < store.source.Length()) {
        meter.NoteConnectionCutShort();
    }
    return store.sent - before;
}

// Sends each store's source block by block, in turn, until each is all sent or a
// write fails, or the time runs out or the user stops. A block the client took only
// in part is finished first. With a session (several stores, or the automatic
// choice), each store takes only what fits, and the session waits for the network
// only when none took anything; alone, a store's write waits for room itself.
// betweenRounds may add a store (the automatic choice of connections).
void SendBlocks(std::vector<Store>& stores, TransferMeter& meter, TickCounter& clock,
                InternetSession* session, const std::function<void()>& betweenRounds) {
    bool sending = true;
    while (sending && meter.TimeLeft()) {
        sending = false;
        betweenRounds();
        uint64_t moved = 0;
        for (Store& store : stores) {
            if (!store.sending) {
                continue;
            }
            // Together, each store takes block after block until its stage is full,
            // so that curl is driven once per stage rather than once per block.
            moved += FeedStore(store, meter, clock, session != nullptr);
            if (meter.StopRequested()) {
                return;
            }
            sending = sending || store.sending;
        }
        if (session && moved > 0) {
            session->AdvanceNetwork();
        } else if (session && sending) {
            const bool waitOn = session->AwaitNetwork();
            meter.AddBlock(0);  // the countdown and the time limit go on while it waits
            if (!waitOn) {
                return;
            }
        }
    }
}

// Each store's part of a test over several, adding up to its total: what its far end
// acknowledged where the total was cut to that, else what was sent.
std::vector<ConnectionShare> SharesOf(const std::vector<Store>& stores,
                                      const std::vector<ConnectionFigures>& figures, uint64_t total,
                                      uint64_t startUs) {
    uint64_t sent = 0;
    for (const Store& store : stores) {
        sent += store.sent;
    }
    std::vector<ConnectionShare> shares;
    for (size_t i = 0; i < stores.size(); ++i) {
        const Store& store = stores[i];
        const uint64_t acknowledged = std::min(store.sent, store.acknowledged.value_or(store.sent));
        shares.push_back({total < sent ? acknowledged : store.sent,
                          store.sent > 0 ? store.lastWriteUs - startUs : 0, figures[i].protocol,
                          figures[i].localPort});
    }
    AddUpTo(shares, total);
    return shares;
}

// Why the first store whose write failed could not go on, as its connection tells.
UserText CauseOfCutShort(const std::vector<Store>& stores) {
    for (const Store& store : stores) {
        if (store.remote && !store.sending && store.sent < store.source.Length()) {
            return store.connection->FailureReason();
        }
    }
    return {};
}

// What the far ends of all the stores acknowledged: the sum where each says.
StoreProgress ProgressOf(std::vector<Store>& stores) {
    StoreProgress total{uint64_t{0}, true};
    for (Store& store : stores) {
        if (!store.remote) {
            continue;
        }
        const StoreProgress progress = store.remote->Progress();
        // A store whose transfer has ended may no longer say: its last word stands, so
        // the sum does not fall back to what was sent while the others go on.
        if (progress.acknowledged) {
            store.acknowledged = progress.acknowledged;
        }
        total.acknowledged = store.acknowledged && total.acknowledged
                                 ? std::optional(*total.acknowledged + *store.acknowledged)
                                 : std::nullopt;
        total.serverHasAll = total.serverHasAll && progress.serverHasAll;
    }
    return total;
}

// A server may refuse to delete a file it is still storing (the end of a store cut
// short reaches it late): the delete is tried again until the closing allowance is
// spent; a server that is gone is not asked again. Through a proxy the first answer to SIZE is the
// server's count of the store.
DeleteOutcome DeleteRemoteFile(StoreConnection& connection, const std::string& name,
                               TransferMeter& meter) {
    constexpr int kAttempts = 10;
    constexpr int kPauseSlices = 50;  // of 5 ms: a quarter of a second between attempts
    DeleteOutcome outcome = connection.DeleteFile(name);
    const std::optional<uint64_t> stored = outcome.storedBytes;
    for (int attempt = 1; outcome.left && !outcome.unreachable && attempt < kAttempts; ++attempt) {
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
    // Only the low 16 bits of the port setting reach the connection. A host typed as an
    // IPv6 address (::1) goes into the addresses in brackets.
    UploadTest test{{HostInUrl(settings.FTPHost), static_cast<uint16_t>(settings.FTPPort),
                     settings.FTPUser, settings.FTPPass},
                    {},
                    settings.FTPDir,
                    programFile,
                    settings.UploadSize,
                    {settings.MaxKbps, settings.MaxTestTime},
                    std::clamp(settings.Connections, kAutomaticConnections, kMaxConnections)};
    if (settings.UploadURL.empty()) {
        test.probeAddress = settings.Latency ? ProbeAddressOf(test.login) : "";
        return test;
    }
    const std::optional<UploadAddress> address = ParseUploadAddress(settings.UploadURL);
    if (!address) {
        test.addressProblem = {
            QUINDLE_TEXT("The Upload URL is not an ftp, ftps, sftp, http or https address with a "
                         "host."),
            {}};
        return test;
    }
    test.login.protocol = address->protocol;
    test.login.host = address->host;
    test.login.port = address->port;
    test.login.address = address->address;
    test.login.post = address->post;
    test.folder = address->folder;
    test.probeAddress = settings.Latency ? ProbeAddressOf(test.login) : "";
    return test;
}

namespace {

// The i-th store, its source opened; false when the source cannot be read.
bool PrepareStore(const UploadTest& test, size_t i, Store& store) {
    store.name = StoreName(test.localPath, i);
    store.buffer.resize(kBlockSize);
    return store.source.Open(test.localPath, test.generatedBytes);
}

UserText UnableToUpload(const UploadTest& test) {
    return {QUINDLE_TEXT("Unable to upload %1"), {test.localPath}};
}

// Connects the store and opens its file on the server; false when either fails.
bool OpenStore(InternetSession& session, const UploadTest& test, Store& store) {
    store.connection = session.ConnectStore(test.login);
    if (!store.connection) {
        return false;
    }
    if (!test.folder.empty()) {
        store.connection->SetCurrentDirectory(test.folder);
    }
    store.remote = store.connection->OpenFileForWrite(store.name, store.source.Length());
    if (!store.remote) {
        store.openTried = true;
        return false;
    }
    store.note =
        std::make_unique<OpenRemoteFileNote>(OpenRemoteFile{test.login, test.folder, store.name});
    store.sending = true;
    return true;
}

// Connects every store and opens its file, all at once: the logins go out together,
// then the files are asked for together, each awaited in turn. The first store's
// failures are told and end the test (false); a later one's only cut the test short.
bool OpenStores(const MeasurementPlatform& platform, InternetSession& session,
                const UploadTest& test, const StopRequest& stop, TransferMeter& meter,
                std::vector<Store>& stores) {
    if (stop.Requested()) {
        return false;  // stopped before it began (in the probes at rest): nothing to undo
    }
    std::vector<std::unique_ptr<StoreConnection>> connections =
        session.ConnectStores(test.login, stores.size());
    connections.resize(stores.size());
    std::vector<std::unique_ptr<PendingRemoteFile>> pending(stores.size());
    for (size_t i = 0; i < stores.size(); ++i) {
        Store& store = stores[i];
        store.connection = std::move(connections[i]);
        if (!store.connection) {
            if (i == 0) {
                ReportFailure(platform.notifier, stop,
                              {QUINDLE_TEXT("Unable to connect to %1"), {test.login.host}},
                              session.FailureReason());
                return false;
            }
            meter.NoteConnectionCutShort();
            continue;
        }
        if (!test.folder.empty()) {
            store.connection->SetCurrentDirectory(test.folder);
        }
        pending[i] = store.connection->StartFileForWrite(store.name, store.source.Length());
    }
    // Every file asked for is awaited (or given up) before the first is judged, so
    // that none is left half open behind a refusal of the first.
    for (size_t i = 0; i < stores.size(); ++i) {
        Store& store = stores[i];
        if (!store.connection) {
            continue;
        }
        const bool asked = pending[i] != nullptr;
        if (stop.Requested() || (i > 0 && !meter.NextAllowance())) {
            store.openTried = asked;  // the server did not answer in time, or a Stop came
        } else if (asked) {
            store.remote = pending[i]->Await();
            store.openTried = !store.remote;
        }
        pending[i].reset();
        if (store.remote) {
            store.note = std::make_unique<OpenRemoteFileNote>(
                OpenRemoteFile{test.login, test.folder, store.name});
            store.sending = true;
        } else if (i > 0) {
            meter.NoteConnectionCutShort();
        }
    }
    if (!stores.front().remote) {
        ReportFailure(platform.notifier, stop, UnableToUpload(test),
                      stores.front().connection->FailureReason());
        return false;
    }
    return true;
}

// Deletes each file stored; the names of those left on the server, and what the
// server said it held of them all (through a proxy), where it said so of each.
struct Deleted {
    std::vector<std::string> left;
    std::optional<uint64_t> storedBytes = uint64_t{0};
};
Deleted DeleteStores(std::vector<Store>& stores, TransferMeter& meter) {
    Deleted deleted;
    bool first = true;
    bool answering = true;
    for (Store& store : stores) {
        if (!store.note && !store.openTried) {
            continue;
        }
        answering = answering && (first || meter.NextAllowance());
        first = false;
        const DeleteOutcome outcome = answering
                                          ? DeleteRemoteFile(*store.connection, store.name, meter)
                                          : DeleteOutcome{true, std::nullopt};
        if (outcome.left) {
            deleted.left.push_back(store.name);
        }
        deleted.storedBytes = outcome.storedBytes && deleted.storedBytes
                                  ? std::optional(*deleted.storedBytes + *outcome.storedBytes)
                                  : std::nullopt;
    }
    return deleted;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

}  // namespace

namespace {

// One upload test, in the phases it goes through: the stores opened, the blocks sent,
// the files confirmed (or the count cut to what crossed), and what it left undone on
// the servers deleted, then the figures and the warnings.
class UploadRun {
  public:
    UploadRun(const MeasurementPlatform& platform, ProgressView& view, const UploadTest& test,
              const StopRequest& stop)
        : platform_(platform),
          test_(test),
          stop_(stop),
          automatic_(test.connections == kAutomaticConnections),
          // Automatic: one to start with, and more while the rate still rises.
          stores_(automatic_ ? 1 : static_cast<size_t>(test.connections)),
          prepared_(PrepareAll()),
          meter_(platform.clock, view, stop, stores_.front().source.Length() * stores_.size(),
                 test.limits) {}

    // False when the test ends before its transfer (the user has been told).
    bool Open();
    void Send();
    // Why a store was cut short or not kept, for the warning: the server's words
    // where it gave them.
    UserText Confirm();
    TransferResult Finish(const UserText& cause, TransferReport* report);

  private:
    bool PrepareAll();
    void FeedWhileOpening();
    void AddStoreIfRising();

    const MeasurementPlatform& platform_;
    const UploadTest& test_;
    const StopRequest& stop_;
    const bool automatic_;
    std::vector<Store> stores_;
    const bool prepared_;
    TransferMeter meter_;
    // Declared after the meter its waits ask, before the stores and the probes that
    // must go before it.
    std::unique_ptr<InternetSession> session_;
    std::optional<LoadProbes> probes_;
    std::optional<ConnectionRamp> ramp_;
    bool opening_ = false;  // a store added on the way is logging in
    bool cutShort_ = false;
};

bool UploadRun::PrepareAll() {
    bool prepared = true;
    for (size_t i = 0; i < stores_.size(); ++i) {
        prepared = PrepareStore(test_, i, stores_[i]) && prepared;
    }
    return prepared;
}

bool UploadRun::Open() {
    meter_.Prepare();
    if (!prepared_ || !test_.addressProblem.empty()) {
        ReportFailure(platform_.notifier, stop_, UnableToUpload(test_), test_.addressProblem);
        return false;
    }
    session_ = platform_.client.OpenSession(kAgentName, [this] { return meter_.KeepWaiting(); });
    if (!session_) {
        ReportFailure(platform_.notifier, stop_, {kNoInternetText, {}}, {});
        return false;
    }
    if (!OpenStores(platform_, *session_, test_, stop_, meter_, stores_)) {
        // The first store's own refusal left nothing, as with one store; the others'
        // files, asked for beside it, are deleted (a Stop lets the clean-up go on).
        stores_.front().openTried = false;
        if (stop_.Requested()) {
            meter_.Stop();
        }
        DeleteStores(stores_, meter_);
        stores_.clear();  // the connections go before the session they came from
        return false;
    }
    return true;
}

void UploadRun::Send() {
    meter_.Start();
    meter_.FollowAcknowledged([this] { return ProgressOf(stores_); });
    ProbeDuring(probes_, test_.probeAddress, *session_, meter_, [this] {
        std::vector<TcpFigures> tcp;
        for (const Store& store : stores_) {
            if (const auto figures = store.remote ? store.remote->Tcp() : std::nullopt) {
                tcp.push_back(*figures);
            }
        }
        return tcp;
    });
    if (automatic_) {
        ramp_.emplace(platform_.clock.NowMicroseconds());
        meter_.OnPump([this, feeding = false](uint64_t) mutable {
            if (opening_ && !feeding) {  // a pump of the feeding itself goes no deeper
                feeding = true;
                FeedWhileOpening();
                feeding = false;
            }
        });
    }
    InternetSession* together = stores_.size() > 1 || automatic_ ? session_.get() : nullptr;
    SendBlocks(stores_, meter_, platform_.clock, together, [this] { AddStoreIfRising(); });
}

// While an added store logs in, the stores already sending are fed at the wait's
// pumps, so that the login's round trips never stop them.
void UploadRun::FeedWhileOpening() {
    for (Store& store : stores_) {
        if (store.sending && !meter_.StopRequested()) {
            FeedStore(store, meter_, platform_.clock, true);
        }
    }
}

void UploadRun::AddStoreIfRising() {
    if (!ramp_) {
        return;
    }
    // The rate is judged on what the far ends acknowledged: what was handed to the
    // sockets runs ahead by their buffers, most of all at the start.
    const uint64_t crossed = ProgressOf(stores_).acknowledged.value_or(meter_.Count());
    if (!ramp_->AddOneNow(platform_.clock.NowMicroseconds(), crossed, stores_.size())) {
        return;
    }
    // One that cannot be opened (the server takes no more) only ends the ramp.
    Store added;
    const bool prepared = PrepareStore(test_, stores_.size(), added);
    opening_ = true;
    const bool opened = prepared && OpenStore(*session_, test_, added);
    opening_ = false;
    if (opened) {
        meter_.ExpectMore(added.source.Length());
        stores_.push_back(std::move(added));
    } else {
        ramp_.reset();
    }
}

UserText UploadRun::Confirm() {
    UserText cause = CauseOfCutShort(stores_);
    if (meter_.Count() >= meter_.Expected() && !meter_.Incomplete() && !stop_.Requested()) {
        // Every file went out: the clock stops when the servers have confirmed them,
        // so bytes still in socket buffers do not flatter the rate.
        meter_.AwaitConfirmation();
        bool confirmed = true;
        for (Store& store : stores_) {
            confirmed = store.remote->Finish() && confirmed;
        }
        for (Store& store : stores_) {
            if (!store.remote->Close() && confirmed) {
                confirmed = false;
                cause = store.connection->FailureReason();
            }
        }
        meter_.EndConfirmation(confirmed);
    } else if (stop_.Requested() || !meter_.TimeLeft()) {
        // Cut short: what left our socket but still sits in the network's queues has
        // not crossed the link, so only what the far end acknowledged counts. (A failed
        // write keeps its count: the connection is gone, and with it the kernel's account.)
        meter_.CountOnlyAcknowledged();
    }
    cutShort_ = meter_.Count() < meter_.Expected() || stop_.Requested();
    meter_.Stop();
    return cause;
}

TransferResult UploadRun::Finish(const UserText& cause, TransferReport* report) {
    LoadSamples load = FinishProbes(probes_);
    // Of each store's own connection, before the delete goes over it.
    std::vector<ConnectionFigures> figures;
    for (Store& store : stores_) {
        store.remote.reset();
        figures.push_back(store.connection ? store.connection->Figures() : ConnectionFigures{});
    }
    const Deleted deleted = DeleteStores(stores_, meter_);
    const bool throughProxy = std::any_of(stores_.begin(), stores_.end(), [](const Store& store) {
        return store.connection && store.connection->ThroughProxy();
    });
    if (cutShort_ && throughProxy) {
        meter_.CountWhatTheServerHolds(deleted.storedBytes);
    }
    if (report) {
        *report = meter_.Report();
        report->connection = figures.front();
        report->load = std::move(load);
        if (stores_.size() > 1) {
            report->shares = SharesOf(stores_, figures, report->bytes, meter_.StartMicroseconds());
        }
    }
    stores_.clear();
    probes_.reset();
    session_.reset();
    WarnIfIncomplete(meter_, platform_.notifier,
                     QUINDLE_TEXT("Unable to upload entire file. Results may be inaccurate."),
                     cause);
    if (!deleted.left.empty()) {
        platform_.notifier.Beep(BeepKind::Exclamation);
        platform_.notifier.ShowMessage(
            BoxKind::Warning,
            {QUINDLE_TEXT("Unable to delete %1 on %2."), {Joined(deleted.left), test_.login.host}},
            {});
    }
    return meter_.Result();
}

}  // namespace

TransferResult MeasureUpload(const MeasurementPlatform& platform, ProgressView& view,
                             const UploadTest& test, const StopRequest& stop,
                             TransferReport* report) {
    UploadRun run(platform, view, test, stop);
    if (!run.Open()) {
        return {};
    }
    run.Send();
    const UserText cause = run.Confirm();
    return run.Finish(cause, report);
}

}  // namespace quindle
