/*
 * Keeps the sync password in the session's secret service when it can, and in one file otherwise.
 * Load and Store both try the service first and go on to the file when there is no session bus,
 * the call fails or nothing is found. _usedFile remembers that the file served, and Where turns
 * that into the text for the player.
 */
#include "platform/sync/SecretStore.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "engine/SafeFile.h"

namespace rf {

namespace {

// The static keeps the schema at one address for the whole run. Load and Store must both use it
// with the "account" attribute, or a stored password would not be found again.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.rocketfactory.Sync",
        SECRET_SCHEMA_NONE,
        {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

}  // namespace

SecretStore::SecretStore(std::string fallbackFile) : _file(std::move(fallbackFile)) {}

// A bus address does not prove that a secret service answers on it, so callers still handle a
// failed call.
bool SecretStore::ServiceAvailable() const {
    if (_fileOnly) return false;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus != nullptr && bus[0] != '\0';
}

std::string SecretStore::Load(const std::string& account) {
    if (ServiceAvailable()) {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "account", account.c_str(), nullptr);
        if (error == nullptr && secret != nullptr) {
            std::string out(secret);
            secret_password_free(secret);
            return out;
        }
        if (error != nullptr) g_error_free(error);
    }
    const FileReadResult read = SafeFile::Read(_file, 4096);
    if (read.status != FileReadResult::Status::Ok) return {};
    // The file holds one account's password: "account\npassword".
    const std::size_t split = read.text.find('\n');
    // Only the first newline splits, so the password may hold more. With "ann\npw" in the file,
    // Load("ann") gives "pw" and Load("bob") gives an empty string.
    if (split == std::string::npos || read.text.substr(0, split) != account) return {};
    _usedFile = true;
    return read.text.substr(split + 1);
}

std::string SecretStore::Store(const std::string& account, const std::string& secret) {
    if (ServiceAvailable()) {
        GError* error = nullptr;
        const gboolean ok =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Rocket Factory sync", secret.c_str(),
                                       nullptr, &error, "account", account.c_str(), nullptr);
        if (error != nullptr) g_error_free(error);
        if (ok) {
            _usedFile = false;
            // No copy left behind in the file once the service has it.
            SafeFile::WriteAtomically(_file, "", {});
            return {};
        }
    }
    AtomicWriteOptions options;
    options.mode = 0600;
    const FileWriteResult w = SafeFile::WriteAtomically(_file, account + "\n" + secret, options);
    if (!w.ok) return "The password could not be kept: " + w.error;
    _usedFile = true;
    return {};
}

std::string SecretStore::Where() const {
    if (_usedFile || !ServiceAvailable())
        return "No secret service here: the password is kept in a file only you can read,\n" + _file;
    return "The password is kept in the system's secret store.";
}

}  // namespace rf
