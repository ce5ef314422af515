#include "platform/base/credential_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/whole_file.h"

namespace {

constexpr size_t kKeySize = crypto_secretbox_KEYBYTES;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key, wiped from memory when it goes out of scope.
struct SecretKey {
    unsigned char bytes[kKeySize];
    ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
};

// The key file's state: Ok with the key, Missing (or damaged: another size) to make a new one,
// anything else when the file is there and must be left alone.
WholeFile::Result readKeyFile(const std::string& path, SecretKey& key) {
    std::string bytes;
    WholeFile::Result result = WholeFile::read(path, kKeySize + 1, bytes);
    if (result == WholeFile::Result::TooLarge ||
        (result == WholeFile::Result::Ok && bytes.size() != kKeySize)) {
        result = WholeFile::Result::Missing;
    } else if (result == WholeFile::Result::Ok) {
        std::copy(bytes.begin(), bytes.end(), key.bytes);
    }
    sodium_memzero(bytes.data(), bytes.size());
    return result;
}

// A new random key, written to a temporary file of mode 0600 and renamed into place.
bool createKeyFile(const std::string& path, SecretKey& key) {
    randombytes_buf(key.bytes, kKeySize);
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key.bytes, kKeySize) == ssize_t(kKeySize) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool loadKey(bool createWhenMissing, SecretKey& key) {
    if (!sodiumReady())
        return false;
    const std::string path = PlatformDataPath::getPath(CredentialStore::kKeyFileName);
    const WholeFile::Result result = readKeyFile(path, key);
    if (result == WholeFile::Result::Ok)
        return true;
    // A missing or damaged key file: values sealed with it are lost either way. One that cannot
    // be read now may read again later, so it is never replaced.
    return createWhenMissing && result == WholeFile::Result::Missing && createKeyFile(path, key);
}

std::string seal(const std::string& plain, const SecretKey& key) {
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plain.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key.bytes);
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

bool open(const std::string& sealed, const SecretKey& key, std::string& plain) {
    std::vector<unsigned char> box(sealed.size() / 4 * 3 + 3);
    size_t boxSize = 0;
    const char* end = nullptr;
    if (sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, &boxSize,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != sealed.data() + sealed.size() ||
        boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return false;
    }
    const size_t cipherSize = boxSize - crypto_secretbox_NONCEBYTES;
    std::vector<unsigned char> out(cipherSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(out.data(), box.data() + crypto_secretbox_NONCEBYTES, cipherSize,
                                   box.data(), key.bytes) != 0) {
        return false;
    }
    plain.assign(out.begin(), out.end());
    sodium_memzero(out.data(), out.size());
    return true;
}

}  // namespace

std::string CredentialStore::read(const KeyValueStore& store, const std::string& key) {
    const std::string sealedKey = key + kSealedSuffix;
    if (!store.has(sealedKey))
        return store.getString(key, "");
    SecretKey secret;
    std::string plain;
    if (!loadKey(false, secret) || !open(store.getString(sealedKey, ""), secret, plain)) {
        return "";
    }
    return plain;
}

bool CredentialStore::write(KeyValueStore& store, const std::string& key,
                            const std::string& value) {
    const std::string sealedKey = key + kSealedSuffix;
    if (value.empty()) {
        store.remove(sealedKey);
        store.remove(key);
        return true;
    }
    SecretKey secret;
    if (!loadKey(true, secret))
        return false;
    store.setString(sealedKey, seal(value, secret));
    store.remove(key);
    return true;
}

bool CredentialStore::sealPlain(KeyValueStore& store, const std::string& key) {
    if (!store.has(key))
        return false;
    if (store.has(key + kSealedSuffix)) {
        // The sealed value is the one read; the plain one is only a leak.
        store.remove(key);
        return true;
    }
    return write(store, key, store.getString(key, ""));
}
