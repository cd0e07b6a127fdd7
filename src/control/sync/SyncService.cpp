/*
 * Keeps one progress text in step with a WebDAV folder, as a chain of requests in which each
 * answer starts the next step. A run reads the local text, fetches the remote one, and then finds
 * them equal, takes the remote, pushes the local one or stops for the player to choose. A push
 * uploads under a temporary name, copies the old text to a history folder and moves the new one
 * into place, guarded by ETags. `_busy` allows one run at a time, and Done, Fail, a conflict or a
 * restart releases it. Update must be called regularly, since it polls the network client.
 */
#include "control/sync/SyncService.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/SyncFolderUrl.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"

namespace rf {

namespace {

bool Is2xx(const DavResponse& r) {
    return r.status >= 200 && r.status < 300;
}

// Makes a device name fit for a file name: each byte that is not a letter or digit becomes '-', so
// "My PC 2" gives "My-PC-2", cut at 40 characters. The unsigned char matters, as isalnum is
// undefined for negative values.
std::string Slug(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += std::isalnum(c) ? static_cast<char>(c) : '-';
    return out.empty() ? std::string("device") : out.substr(0, 40);
}

std::string Formatted(int64_t unixSeconds, bool utc, const char* format) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm when{};
    if (utc)
        gmtime_r(&t, &when);
    else
        localtime_r(&t, &when);
    // The formats used here need at most 16 characters and the ending zero. A longer format needs
    // a larger buffer, because strftime leaves the content undefined when it does not fit.
    char out[32];
    std::strftime(out, sizeof out, format, &when);
    return out;
}

// Names that sort by time on every device.
std::string UtcStamp(int64_t unixSeconds) {
    return Formatted(unixSeconds, true, "%Y%m%d-%H%M%S");
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// The last path segment of every "href" in a PROPFIND answer, whatever
// prefix the server gives the DAV namespace.
std::vector<std::string> HrefNames(const std::string& xml) {
    std::vector<std::string> names;
    std::size_t at = 0;
    // The search also matches the closing tag, so the characters between it and the next tag are
    // added as a name, often blank. Callers have to filter the list by the names they expect.
    while ((at = xml.find("href>", at)) != std::string::npos) {
        at += 5;
        const std::size_t end = xml.find('<', at);
        if (end == std::string::npos) break;
        std::string href = xml.substr(at, end - at);
        while (!href.empty() && href.back() == '/') href.pop_back();
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
        // kept. A folder's trailing slash was removed above, or its name would come out empty.
        names.push_back(href.substr(href.find_last_of('/') + 1));
        at = end;
    }
    return names;
}

}  // namespace

// Loads the record, then the password. A damaged or unreadable record leaves the defaults, in
// which sync is disabled, and puts the reason in the status.
SyncService::SyncService(IWebDavClient& dav, IProgressSet& progress, std::string recordPath, std::string device,
                         ISecretStore* secrets)
    : _dav(dav),
      _progress(progress),
      _secrets(secrets),
      _recordPath(std::move(recordPath)),
      _alive(std::make_shared<bool>(true)) {
    _record.device = std::move(device);
    const FileReadResult read = LocalStorageHelper::ReadText(_recordPath, {}, 64 * 1024);
    if (read.status == FileReadResult::Status::Ok) {
        SyncRecord loaded;
        const std::string why = SyncRecord::FromJson(read.text, loaded);
        if (why.empty()) {
            // A device name in the file wins over the one passed in, which only fills a gap.
            if (loaded.device.empty()) loaded.device = _record.device;
            _record = std::move(loaded);
        } else {
            Fail("The sync settings in " + _recordPath + " are damaged (" + why +
                 "): sync is off until it is set up again.");
        }
    } else if (read.status == FileReadResult::Status::Error) {
        Fail("The sync settings cannot be read: " + read.error + ". Sync is off.");
    }
    std::string password;
    if (_secrets != nullptr && !_record.user.empty()) password = _secrets->Load(Account());
    // Has to come after the record is loaded, since SetPassword hands the record's folder and user
    // to the client.
    SetPassword(password);
}

SyncService::~SyncService() {
    *_alive = false;
    // Record writes are queued, so the last ones are pushed out before the members go.
    _files.Flush();
}

// Returns the reason for a refusal, or an empty text. All refusals come before the first change to
// the record, so a failed call leaves the old settings in force.
std::string SyncService::Configure(const std::string& folderUrl, const std::string& user, const std::string& password,
                                   bool enabled) {
    const SyncFolderUrl url = SyncFolderUrl::Check(folderUrl);
    if (!url.error.empty()) return url.error;
    if (user.empty()) return Tr("Enter the user name of the WebDAV folder.");
    // Another folder or user is another remote: what was seen there says
    // nothing about this one, and the password kept is another's.
    const bool another = url.url != _record.folderUrl || user != _record.user;
    std::string kept = password;
    // An empty password field means "keep the one in use", but only for the same folder and user.
    if (kept.empty() && !another && _hasPassword) kept = _password;
    // The secret store is keyed by user and checked address, so going back to an earlier folder
    // can find its password again.
    if (kept.empty() && _secrets != nullptr) kept = _secrets->Load(user + " " + url.url);
    if (kept.empty()) return Tr("Enter the app password of the WebDAV folder.");
    if (!password.empty() && _secrets != nullptr) {
        const std::string why = _secrets->Store(user + " " + url.url, password);
        if (!why.empty()) return why;
    }
    // With the ETag and hash cleared, the next run counts as a first sync: if both sides hold a
    // different factory, the player is asked.
    if (another) {
        _record.remoteEtag.clear();
        _record.lastTextHash.clear();
        _record.lastSyncAt = 0;
        _conflict.reset();
    }
    _record.folderUrl = url.url;
    _record.user = user;
    _record.enabled = enabled;
    _lastError.clear();
    // Follows the new folder and user, because the client is given all three together.
    SetPassword(kept);
    SaveRecord();
    // Before the game has been ready once, nothing is started here; OnGameReady does it.
    if (enabled && _started) Start();
    return {};
}

std::string SyncService::PasswordPlace() const {
    return _secrets != nullptr ? _secrets->Where() : "The password is kept for this run only.";
}

// The client's account is replaced as a whole, so the record's folder and user must be current
// before this is called.
void SyncService::SetPassword(const std::string& password) {
    _hasPassword = !password.empty();
    _password = password;
    _dav.SetAccount({_record.folderUrl, _record.user, password});
}

// Runs beside the sync chain: it neither checks nor sets `_busy` and leaves the record and status
// alone.
void SyncService::TestConnection(std::function<void(bool ok, const std::string& message)> done) {
    if (_record.folderUrl.empty() || !_hasPassword) {
        done(false, Tr("Enter the folder, the user name and the app password first."));
        return;
    }
    DavRequest ask;
    ask.method = DavRequest::Method::PropFind;
    ask.path = "";
    ask.depth = "0";
    std::weak_ptr<bool> alive = _alive;
    _dav.Send(std::move(ask), [alive, done = std::move(done)](const DavResponse& r) {
        if (alive.expired()) return;
        // 207 Multi-Status is what a successful PROPFIND answers; a plain 200 does not show that
        // this is a WebDAV folder.
        if (r.status == 207)
            done(true, Tr("Connected: the folder answers to this user."));
        else
            done(false, Why(r, "looking at the folder"));
    });
}

// Called again after a reload: it ends the wait begun in Take and starts the settling time, while
// only the first call starts a sync.
void SyncService::OnGameReady() {
    _waitingForReady = false;
    _settleLeft = kSettleSeconds;
    if (!_started) {
        _started = true;
        Start();
    }
}

void SyncService::OnForeground() {
    _foreground = true;
    Start();
}

// Going to the background pushes only when there is something new here; a remote change can wait
// for OnForeground.
void SyncService::OnBackground() {
    _foreground = false;
    if (_record.changedHere) Start();
}

void SyncService::OnQuit() {
    _foreground = false;
    if (_record.changedHere) Start();
}

void SyncService::OnLocalSaved() {
    // Saves made while a taken factory settles are not the player's, and counting them would push
    // that factory straight back.
    if (_settling || !_foreground) return;
    // Counted even when the change is already noted, because a run compares this number to see
    // whether a save came in while it was busy.
    ++_saves;
    if (_record.changedHere) return;
    _record.changedHere = true;
    SaveRecord();
}

// The settling time stands still while the game is reloading or a run is busy, so `_settling`
// cannot end in the middle of either.
void SyncService::Update(double deltaSeconds) {
    _dav.Poll();
    _files.Update();
    if (_settling && !_waitingForReady && !_busy) {
        _settleLeft -= deltaSeconds;
        if (_settleLeft <= 0.0) _settling = false;
    }
    if (!_foreground || !_started) return;
    _sincePeriodic += deltaSeconds;
    if (_sincePeriodic < kPushEverySeconds) return;
    _sincePeriodic = 0.0;
    // A failed sync is tried again too: the network may be back.
    if (_record.changedHere || !_lastError.empty()) Start();
}

// Sends one request and hands its answer to the next step. The weak pointer expires with the
// service, so an answer arriving later does not touch a destroyed object.
void SyncService::Send(DavRequest request, Step next) {
    std::weak_ptr<bool> alive = _alive;
    _dav.Send(std::move(request), [this, alive, next](const DavResponse& r) {
        if (alive.expired()) return;
        (this->*next)(r);
    });
}

void SyncService::Start() {
    if (!_record.enabled || _record.folderUrl.empty() || !_hasPassword) return;
    // The player has to choose first.
    if (_conflict) return;
    // A request during a run is remembered, not queued: several of them lead to one more run,
    // which Done starts.
    if (_busy) {
        _again = true;
        return;
    }
    _busy = true;
    _again = false;
    std::weak_ptr<bool> alive = _alive;
    _progress.ReadText([this, alive](const std::string& text, const std::string& error) {
        if (alive.expired()) return;
        OnLocalRead(text, error);
    });
}

void SyncService::OnLocalRead(const std::string& text, const std::string& error) {
    if (!error.empty()) {
        Fail("The progress on this device cannot be read (" + error + "): nothing was synced.");
        return;
    }
    // Trimmed because PushStart adds a line end to the file, which would otherwise make equal
    // texts differ.
    _localText = Trimmed(text);
    // Marks how many saves this text covers. If it is 7 and `_saves` is 8 when the run ends, one
    // save came later and `changedHere` stays true.
    _savesAtRead = _saves;
    DavRequest get;
    get.method = DavRequest::Method::Get;
    get.path = kRemoteText;
    Send(std::move(get), &SyncService::OnRemoteText);
}

// Decides the direction of the run. A missing remote means a first upload, an unchanged one a push
// or nothing to do, and a changed one is taken or becomes a conflict.
void SyncService::OnRemoteText(const DavResponse& r) {
    if (r.status == 404) {
        if (_localText.empty()) {
            Done("Nothing to sync yet.");
            return;
        }
        // The empty guard stands for "there is no file there", and MoveIntoPlace then refuses to
        // overwrite.
        PushStart({});
        return;
    }
    if (r.status != 200) {
        Fail(Why(r, "reading the factory there"));
        return;
    }
    if (r.etag.empty()) {
        Fail("The sync folder gives no ETag for its files, so its writes cannot be guarded: use another server.");
        return;
    }
    const std::string remoteText = Trimmed(r.body);
    const std::string remoteHash = SyncSummary::TextHash(remoteText);
    // Either sign is enough: the hash still recognises the text when the server gives the same
    // content a new ETag.
    const bool remoteUnchanged = r.etag == _record.remoteEtag || remoteHash == _record.lastTextHash;
    if (remoteUnchanged || remoteText == _localText) {
        if (_record.changedHere && !_localText.empty() && remoteText != _localText) {
            // The ETag just read becomes the guard, so the push replaces exactly the text seen
            // here.
            PushStart(r.etag);
            return;
        }
        _record.remoteEtag = r.etag;
        _record.lastTextHash = remoteHash;
        _record.changedHere = _saves != _savesAtRead;
        _record.lastSyncAt = Clock::UnixNow();
        SaveRecord();
        Done("Up to date.");
        return;
    }
    // Checked before anything is decided, so a damaged or foreign text neither replaces the game
    // nor reaches the player as a choice.
    const ProgressCheck remote = _progress.Check(remoteText);
    if (!remote.ok) {
        Fail("The factory in the sync folder was refused and nothing here changed: " + remote.error);
        return;
    }
    // Both are kept for a later TakeRemote or KeepHere, since the player may choose long after
    // this answer is gone.
    _remoteText = remoteText;
    _remoteEtag = r.etag;
    // Never synced here but played: that progress is as real as the remote.
    const bool hereMatters = !_localText.empty() && (_record.changedHere || _record.remoteEtag.empty());
    // Nothing here would be lost: either there is no local text, or there was no play since a sync
    // whose ETag is known.
    if (!hereMatters) {
        Take(_remoteText, _remoteEtag, "the sync folder");
        return;
    }
    DavRequest get;
    get.method = DavRequest::Method::Get;
    get.path = kRemoteIndex;
    Send(std::move(get), &SyncService::OnConflictIndex);
}

// Builds the two summaries the player chooses between. The index is a help only: when it is
// missing, unreadable or about another text, the remote side keeps its general device name.
void SyncService::OnConflictIndex(const DavResponse& r) {
    SyncConflict conflict;
    conflict.here = HereSummary(_localText);
    conflict.here.savedAt = Clock::UnixNow();
    const ProgressCheck remote = _progress.Check(_remoteText);
    conflict.remote = remote.summary;
    conflict.remote.textHash = SyncSummary::TextHash(_remoteText);
    conflict.remote.device = "another device";
    if (r.status == 200) {
        const std::optional<SyncSummary> index = SyncSummary::FromJson(r.body);
        // An index left from an older text would tell the wrong story.
        if (index && index->textHash == conflict.remote.textHash) {
            conflict.remote.device = index->device;
            conflict.remote.savedAt = index->savedAt;
            conflict.remote.secondsPlayed = index->secondsPlayed;
        }
    }
    _conflict = conflict;
    // The run ends here without Done or Fail. `_conflict` now blocks Start until KeepHere,
    // TakeRemote or a change of folder or user clears it.
    _busy = false;
    _status = "Both this device and the sync folder changed: choose which factory to keep.";
    Log::Info("sync: both sides changed; waiting for the player's choice");
}

// The choice is still guarded by the ETag the player was shown: if the remote changed again
// meanwhile, the push fails with 412 and the new text is looked at.
void SyncService::KeepHere() {
    if (!_conflict || _busy) return;
    const std::string guard = _remoteEtag;
    _conflict.reset();
    _busy = true;
    std::weak_ptr<bool> alive = _alive;
    // The newest progress here, read again: the choice may have taken a while.
    _progress.ReadText([this, alive, guard](const std::string& text, const std::string& error) {
        if (alive.expired()) return;
        if (!error.empty() || Trimmed(text).empty()) {
            Fail("The progress on this device cannot be read (" + (error.empty() ? "empty" : error) +
                 "): nothing was synced.");
            return;
        }
        _localText = Trimmed(text);
        _savesAtRead = _saves;
        PushStart(guard);
    });
}

void SyncService::TakeRemote() {
    if (!_conflict || _busy) return;
    _conflict.reset();
    Take(_remoteText, _remoteEtag, "the sync folder");
}

// The record changes only after the import succeeded; on a refusal the remote still counts as
// unseen and is looked at again in the next run.
void SyncService::Take(const std::string& text, const std::string& etag, const std::string& from) {
    const std::string why = _progress.Apply(text);
    if (!why.empty()) {
        Fail("The factory from " + from + " could not replace this one, which stays as it was: " + why);
        return;
    }
    _record.remoteEtag = etag;
    _record.lastTextHash = SyncSummary::TextHash(text);
    _record.changedHere = false;
    _record.lastSyncAt = Clock::UnixNow();
    SaveRecord();
    // The reload's own saves are not play.
    _settling = true;
    _waitingForReady = true;
    Done("Took the factory from " + from + "; the one here is kept as a backup.");
}

// Begins a push of `_localText`. The guard is the ETag of the text to be replaced, or empty when
// none is there. Uploading under another name first means that a broken upload leaves the remote
// text as it was.
void SyncService::PushStart(std::string guardEtag) {
    _pushGuard = std::move(guardEtag);
    _tempName = "upload-" + Slug(_record.device) + "-" + UtcStamp(Clock::UnixNow()) + ".tmp";
    DavRequest put;
    put.method = DavRequest::Method::Put;
    put.path = _tempName;
    put.body = _localText + "\n";
    Send(std::move(put), &SyncService::OnTempUploaded);
}

// Without a guard there is no old text to keep, so the history steps are skipped.
void SyncService::OnTempUploaded(const DavResponse& r) {
    if (!Is2xx(r)) {
        // A failed upload may still have left part of the file behind.
        DeleteTempQuietly();
        Fail(Why(r, "uploading"));
        return;
    }
    if (_pushGuard.empty()) {
        MoveIntoPlace();
        return;
    }
    DavRequest mkcol;
    mkcol.method = DavRequest::Method::MkCol;
    mkcol.path = kHistoryFolder;
    Send(std::move(mkcol), &SyncService::OnHistoryFolder);
}

void SyncService::OnHistoryFolder(const DavResponse& r) {
    // 405: it is there already.
    if (!Is2xx(r) && r.status != 405) {
        DeleteTempQuietly();
        Fail(Why(r, "making the history folder"));
        return;
    }
    DavRequest copy;
    copy.method = DavRequest::Method::Copy;
    copy.path = kRemoteText;
    copy.destination = std::string(kHistoryFolder) + "rocket-factory-" + UtcStamp(Clock::UnixNow()) + "-" +
                       Slug(_record.device) + ".txt";
    // A retry in the same second copies the same guarded text again: a 412
    // then means only that the text moved on.
    copy.overwrite = true;
    // Makes the server copy only the version seen earlier, so the history receives the text that
    // is about to be replaced and no other.
    copy.sourceEtag = _pushGuard;
    Send(std::move(copy), &SyncService::OnOldKept);
}

// A 412 means another device wrote in between. After a 404 the cleared guard makes the move refuse
// to overwrite, in case a new text has appeared by then.
void SyncService::OnOldKept(const DavResponse& r) {
    if (r.status == 412) {
        RemoteMovedOn();
        return;
    }
    if (r.status == 404) {
        // Removed there meanwhile: nothing to keep, nothing to guard.
        _pushGuard.clear();
    } else if (!Is2xx(r)) {
        DeleteTempQuietly();
        Fail(Why(r, "keeping the version it replaces"));
        return;
    }
    MoveIntoPlace();
}

void SyncService::MoveIntoPlace() {
    DavRequest move;
    move.method = DavRequest::Method::Move;
    move.path = _tempName;
    move.destination = kRemoteText;
    // With a guard the target may be replaced, but only at that ETag. Without one, overwriting is
    // off and the server answers 412 if another device got there first.
    move.overwrite = !_pushGuard.empty();
    move.destinationEtag = _pushGuard;
    Send(std::move(move), &SyncService::OnMoved);
}

void SyncService::OnMoved(const DavResponse& r) {
    if (r.status == 412) {
        RemoteMovedOn();
        return;
    }
    if (!Is2xx(r)) {
        DeleteTempQuietly();
        Fail(Why(r, "moving the upload into place"));
        return;
    }
    // The record needs the ETag of the text in its final place, so it is asked for separately.
    DavRequest head;
    head.method = DavRequest::Method::Head;
    head.path = kRemoteText;
    Send(std::move(head), &SyncService::OnNewEtag);
}

void SyncService::OnNewEtag(const DavResponse& r) {
    _record.lastTextHash = SyncSummary::TextHash(_localText);
    // False only if no save was counted since the text was read; otherwise the periodic check in
    // Update pushes the rest.
    _record.changedHere = _saves != _savesAtRead;
    _record.lastSyncAt = Clock::UnixNow();
    // Without the ETag the text's hash still recognises this push next time.
    _record.remoteEtag = r.status == 200 ? r.etag : std::string();
    // Saved before the index is written: the text is already in place, and a failure in the
    // remaining steps must not make it look like another device's.
    SaveRecord();
    SyncSummary index = HereSummary(_localText);
    index.savedAt = _record.lastSyncAt;
    DavRequest put;
    put.method = DavRequest::Method::Put;
    put.path = kRemoteIndex;
    put.body = index.ToJson();
    Send(std::move(put), &SyncService::OnIndexWritten);
}

void SyncService::OnIndexWritten(const DavResponse& r) {
    // Not fatal, since the text itself is in place and OnConflictIndex ignores an index whose hash
    // does not match.
    if (!Is2xx(r)) Log::Warning("sync: the index was not written: " + Why(r, "writing the index"));
    // No guard means nothing was copied to the history in this push, so there is nothing to tidy.
    if (_pushGuard.empty()) {
        Done("Synced.");
        return;
    }
    DavRequest list;
    list.method = DavRequest::Method::PropFind;
    list.path = kHistoryFolder;
    list.depth = "1";
    Send(std::move(list), &SyncService::OnHistoryListed);
}

// Only names with this service's prefix and ending are considered, so other files in the folder
// are left alone, as are the blank names HrefNames may return.
void SyncService::OnHistoryListed(const DavResponse& r) {
    _oldToDelete.clear();
    if (r.status == 207) {
        std::vector<std::string> kept;
        for (const std::string& name : HrefNames(r.body))
            if (name.rfind("rocket-factory-", 0) == 0 && name.size() > 4 && name.ends_with(".txt"))
                kept.push_back(name);
        // The names start with their UTC time: the oldest sort first.
        std::sort(kept.begin(), kept.end());
        // Everything before the last kHistoryKept names goes: with three names too many, the first
        // three. The size check keeps the subtraction from reaching before the start of the list.
        if (kept.size() > static_cast<std::size_t>(kHistoryKept))
            _oldToDelete.assign(kept.begin(), kept.end() - kHistoryKept);
    }
    // The answer passed in is a placeholder that DeleteNextOld does not read. If the listing
    // failed, the list is empty and the run is simply done.
    DeleteNextOld({204, {}, {}, {}});
}

// Deletes one file per answer until the list is empty. A failed delete is passed over, and the
// file can turn up again in the listing after a later push.
void SyncService::DeleteNextOld(const DavResponse&) {
    if (_oldToDelete.empty()) {
        Done("Synced.");
        return;
    }
    DavRequest del;
    del.method = DavRequest::Method::Delete;
    del.path = std::string(kHistoryFolder) + _oldToDelete.back();
    _oldToDelete.pop_back();
    Send(std::move(del), &SyncService::DeleteNextOld);
}

// The first two refusals in a row start a fresh run, and the third gives up, so two devices
// writing at once cannot keep each other going for ever. Done sets the count back.
void SyncService::RemoteMovedOn() {
    DeleteTempQuietly();
    // Must be released before Start, which would otherwise only note the request in `_again`.
    _busy = false;
    // Another device wrote in between: look again, which shows the conflict.
    if (++_restarts > 2) {
        _restarts = 0;
        Fail("The sync folder keeps changing while this device writes: try again later.");
        return;
    }
    Start();
}

// Sent outside the step chain with its answer ignored, so it neither delays nor changes the
// outcome of the run. The name is cleared so that a second call does nothing.
void SyncService::DeleteTempQuietly() {
    if (_tempName.empty()) return;
    DavRequest del;
    del.method = DavRequest::Method::Delete;
    del.path = _tempName;
    _tempName.clear();
    _dav.Send(std::move(del), [](const DavResponse&) {});
}

void SyncService::Done(std::string message) {
    _busy = false;
    _restarts = 0;
    _tempName.clear();
    _lastError.clear();
    _status = std::move(message);
    // Comes last, as the new run needs `_busy` released and the state of the old one cleared.
    if (_again) Start();
}

// A remembered request is dropped, not started at once, which would hammer a folder that is
// failing. The error text left here makes Update try again after kPushEverySeconds.
void SyncService::Fail(std::string message) {
    _busy = false;
    _again = false;
    _lastError = std::move(message);
    _lastErrorAt = Clock::UnixNow();
    Log::Warning("sync: " + _lastError);
}

void SyncService::SaveRecord() {
    _files.WriteString(_recordPath, _record.ToJson(), {});
}

// The caller fills in `savedAt`: the conflict uses the present time, the index the time of the
// sync.
SyncSummary SyncService::HereSummary(const std::string& text) const {
    SyncSummary s = _progress.Check(text).summary;
    s.device = _record.device;
    s.secondsPlayed = _progress.SecondsPlayed();
    s.textHash = SyncSummary::TextHash(text);
    return s;
}

// The order is the priority. An error stays in view while a retry is running, because Start does
// not clear it; Done and Configure do.
std::string SyncService::StatusLine() const {
    if (!_record.enabled) return Tr("Sync is off.");
    if (_conflict) return _status;
    // TRANSLATORS: the time it failed, then the reason (English).
    if (!_lastError.empty()) return Format(Tr("Sync failed at %s: %s"), LocalTime(_lastErrorAt), _lastError);
    if (_busy) return Tr("Syncing...");
    if (_record.lastSyncAt == 0) return Tr("Not synced yet.");
    // TRANSLATORS: the time of the last sync, then what it did (English).
    return Format(Tr("Last synced %s. %s"), LocalTime(_record.lastSyncAt), _status);
}

std::string SyncService::LocalTime(int64_t unixSeconds) {
    return unixSeconds <= 0 ? std::string("unknown") : Formatted(unixSeconds, false, "%Y-%m-%d %H:%M");
}

// Turns an answer into a sentence for the player; `doing` has to fit after "while". Status 0
// stands for no HTTP answer at all and is the one case that shows the client's own error text.
std::string SyncService::Why(const DavResponse& r, std::string_view doing) {
    const std::string what(doing);
    switch (r.status) {
        case 0:
            return "No connection to the sync folder while " + what + " (" + r.error +
                   "); playing on, it is tried again later.";
        case 401:
            return "The sync folder refused the user name or app password (HTTP 401).";
        case 403:
            return "The sync folder does not let this user do that (HTTP 403) while " + what + ".";
        case 404:
        // WebDAV answers 409 when the parent folder of a target is missing, so it is told like a
        // 404.
        case 409:
            return "The sync folder was not found (HTTP " + std::to_string(r.status) + "): check its address.";
        case 507:
            return "The sync folder's storage is full (HTTP 507).";
        default:
            return "The sync folder answered HTTP " + std::to_string(r.status) + " while " + what + ".";
    }
}

}  // namespace rf
