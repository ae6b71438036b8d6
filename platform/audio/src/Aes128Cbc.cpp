#include "Aes128Cbc.h"

#include "SharedLibrary.h"

#include <openssl/evp.h>

#include <optional>

namespace tla {

namespace {

struct CryptoApi {
    decltype(&EVP_CIPHER_CTX_new) contextNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) contextFree = nullptr;
    decltype(&EVP_aes_128_cbc) aes128Cbc = nullptr;
    decltype(&EVP_DecryptInit_ex) decryptInit = nullptr;
    decltype(&EVP_DecryptUpdate) decryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) decryptFinal = nullptr;
};

const CryptoApi* cryptoApi()
{
    static const std::optional<CryptoApi> api = []() -> std::optional<CryptoApi> {
        void* library = openSystemLibrary("libcrypto.so.3");
        CryptoApi bound;
        const bool complete = bindSymbol(library, bound.contextNew, "EVP_CIPHER_CTX_new")
            && bindSymbol(library, bound.contextFree, "EVP_CIPHER_CTX_free")
            && bindSymbol(library, bound.aes128Cbc, "EVP_aes_128_cbc")
            && bindSymbol(library, bound.decryptInit, "EVP_DecryptInit_ex")
            && bindSymbol(library, bound.decryptUpdate, "EVP_DecryptUpdate")
            && bindSymbol(library, bound.decryptFinal, "EVP_DecryptFinal_ex");
        if (!complete)
            return std::nullopt;
        return bound;
    }();
    return api ? &*api : nullptr;
}

} // namespace

bool decryptAes128Cbc(std::vector<std::uint8_t>& bytes, const AesKey& key, const AesKey& iv)
{
    const CryptoApi* crypto = cryptoApi();
    if (!crypto || bytes.empty() || bytes.size() % 16 != 0 || bytes.size() > std::size_t(1) << 30)
        return false;
    EVP_CIPHER_CTX* context = crypto->contextNew();
    if (!context)
        return false;
    std::vector<std::uint8_t> plain(bytes.size() + 16);
    int written = 0, last = 0;
    const bool ok = crypto->decryptInit(context, crypto->aes128Cbc(), nullptr, key.data(), iv.data()) == 1
        && crypto->decryptUpdate(context, plain.data(), &written, bytes.data(), int(bytes.size())) == 1
        && crypto->decryptFinal(context, plain.data() + written, &last) == 1;
    crypto->contextFree(context);
    if (!ok)
        return false;
    plain.resize(std::size_t(written + last));
    bytes.swap(plain);
    return true;
}

} // namespace tla
