#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/sync/IProgressSet.h"
#include "control/sync/SyncRecord.h"
#include "control/sync/SyncSummary.h"
#include "engine/IWebDavClient.h"
#include "state/LocalStorageHelper.h"

namespace rf {

// Both sides changed since the last sync: what the player chooses between.
struct SyncConflict {
    SyncSummary here;
    SyncSummary remote;
};

// Keeps this device's progress and the one in the player's WebDAV folder in
// step: pulls when the game starts and comes back, pushes when it goes away,
// quits and every few minutes, and never lets one side replace the other
// unseen. The remote folder holds the text, an index describing it, and the
// versions it replaced under dated names in "history/". Every failure leaves
// the local files as they were and is told in the status line.
class SyncService {
public:
    static constexpr std::string_view kRemoteText = "rocket-factory.txt";
    static constexpr std::string_view kRemoteIndex = "rocket-factory.json";
    static constexpr std::string_view kHistoryFolder = "history/";
    static constexpr int kHistoryKept = 5;
    static constexpr double kPushEverySeconds = 300.0;
    // Saves this soon after the game (re)loads are the load's own, not play.
    static constexpr double kSettleSeconds = 2.0;

    // `recordPath` is this device's SyncRecord file; `device` names this
    // device until the player has a record.
    // `secrets` keeps the password between runs (null: only for this run).
    SyncService(IWebDavClient& dav, IProgressSet& progress, std::string recordPath, std::string device,
                ISecretStore* secrets = nullptr);
    ~SyncService();
    SyncService(const SyncService&) = delete;
    SyncService& operator=(const SyncService&) = delete;

    const SyncRecord& Record() const { return _record; }
    // Settings: checks the address and keeps folder and user in the record;
    // the password only goes to the client (an empty one keeps the last).
    // Returns why not, or an empty text.
    std::string Configure(const std::string& folderUrl, const std::string& user, const std::string& password,
                          bool enabled);
    void SetPassword(const std::string& password);
    bool HasPassword() const { return _hasPassword; }
    // Where the password is kept, for the settings screen.
    std::string PasswordPlace() const;
    // Asks the folder with the configured account; `done` tells the result.
    void TestConnection(std::function<void(bool ok, const std::string& message)> done);

    // The game is ready to play (the first time: the pull at start).
    void OnGameReady();
    void OnForeground();
    // Pushes what was played here.
    void OnBackground();
    // The game saved; counts as play here unless the game is just loading.
    void OnLocalSaved();
    // Closing: pushes what was played here; the owner pumps Update until
    // Busy() is false or its patience ends.
    void OnQuit();
    // Once a frame: the client's finished requests, the record's writes, the
    // periodic push.
    void Update(double deltaSeconds);

    bool Busy() const { return _busy; }
    // Waits until the record's writes are on disk.
    void FlushFiles() { _files.Flush(); }
    bool Enabled() const { return _record.enabled; }
    const std::optional<SyncConflict>& Conflict() const { return _conflict; }
    // The player's choice: this device's progress replaces the remote one
    // (which is kept in "history/"), or the remote one replaces this one
    // (kept here as a dated backup).
    void KeepHere();
    void TakeRemote();
    // One line for the settings and the HUD: the last sync or what failed.
    std::string StatusLine() const;
    const std::string& LastError() const { return _lastError; }
    // "2027-01-03 06:50" in this device's time zone; "unknown" for 0.
    static std::string LocalTime(int64_t unixSeconds);

private:
    using Step = void (SyncService::*)(const DavResponse&);
    void Send(DavRequest request, Step next);
    void Start();
    void OnLocalRead(const std::string& text, const std::string& error);
    void OnRemoteText(const DavResponse& r);
    void OnConflictIndex(const DavResponse& r);
    void PushStart(std::string guardEtag);
    void OnTempUploaded(const DavResponse& r);
    void OnHistoryFolder(const DavResponse& r);
    void OnOldKept(const DavResponse& r);
    void MoveIntoPlace();
    void OnMoved(const DavResponse& r);
    void OnNewEtag(const DavResponse& r);
    void OnIndexWritten(const DavResponse& r);
    void OnHistoryListed(const DavResponse& r);
    void DeleteNextOld(const DavResponse& r);
    void RemoteMovedOn();
    void Take(const std::string& text, const std::string& etag, const std::string& from);
    void DeleteTempQuietly();
    void Done(std::string message);
    void Fail(std::string message);
    void SaveRecord();
    SyncSummary HereSummary(const std::string& text) const;
    static std::string Why(const DavResponse& r, std::string_view doing);

    std::string Account() const { return _record.user + " " + _record.folderUrl; }

    IWebDavClient& _dav;
    IProgressSet& _progress;
    ISecretStore* _secrets;
    std::string _recordPath;
    SyncRecord _record;
    LocalStorageHelper _files;
    std::shared_ptr<bool> _alive;
    bool _hasPassword = false;
    // Only for Configure's "keep the password" and the client; never written.
    std::string _password;

    bool _busy = false;
    bool _again = false;
    bool _started = false;
    bool _foreground = true;
    // From the start (and from taking a remote text) until the game has
    // been ready for kSettleSeconds.
    bool _settling = true;
    bool _waitingForReady = true;
    double _settleLeft = 0.0;
    double _sincePeriodic = 0.0;
    int _restarts = 0;
    // Saves here: the count when the text being pushed was read.
    uint64_t _saves = 0;
    uint64_t _savesAtRead = 0;

    std::string _localText;
    std::string _remoteText;
    std::string _remoteEtag;
    std::string _pushGuard;
    std::string _tempName;
    std::vector<std::string> _oldToDelete;
    std::optional<SyncConflict> _conflict;
    std::string _status;
    std::string _lastError;
    int64_t _lastErrorAt = 0;
};

}  // namespace rf
