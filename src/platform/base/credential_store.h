#pragma once
#include <string>

class KeyValueStore;

// Keeps secrets (the site password) in the key-value store sealed with a key of this install:
// the value under `key` + kSealedSuffix is nonce + authenticated ciphertext (crypto_secretbox),
// base64-encoded; the key is 32 random bytes in the file kKeyFileName of the private files
// directory, created readable by the user only (mode 0600). Secrets are never logged.
class CredentialStore {
  public:
    CredentialStore() = delete;

    static constexpr const char* kKeyFileName = "settings.key";
    static constexpr const char* kSealedSuffix = ".sealed";

    // The secret kept under `key`: the sealed value when there is one; else a plain value left
    // under `key` by an earlier version; else empty. A sealed value that does not open with the
    // key (lost or replaced key file, damaged text) reads as empty.
    static std::string read(const KeyValueStore& store, const std::string& key);

    // Seals `value` under `key` + kSealedSuffix and removes a plain value under `key`; an empty
    // value removes both. False when it could not be sealed (no key file); nothing is written
    // then, and the secret is never kept in the clear. The caller flushes the store.
    static bool write(KeyValueStore& store, const std::string& key, const std::string& value);

    // Seals a plain value left under `key` by an earlier version (or drops it when a sealed
    // value is already there). True when the store changed; the caller flushes it.
    static bool sealPlain(KeyValueStore& store, const std::string& key);
};
