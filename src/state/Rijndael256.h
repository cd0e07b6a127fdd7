#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rf {

// Rijndael with a 256-bit block and a 256-bit key (Nb = Nk = 8, 14 rounds).
// Not AES: AES fixes the block at 128 bits, and the save file needs the wide
// block, which OpenSSL does not offer. The key is expanded once, on
// construction; the round keys are wiped on destruction.
class Rijndael256 {
public:
    static constexpr std::size_t BlockSize = 32;
    static constexpr std::size_t KeySize = 32;
    static constexpr int Rounds = 14;

    using Key = std::array<uint8_t, KeySize>;
    using Block = std::array<uint8_t, BlockSize>;

    explicit Rijndael256(const Key& key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // One block; in and out may be the same memory.
    void EncryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const;
    void DecryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const;

    // CBC in place over whole blocks, without padding. Throws
    // std::invalid_argument when data is not a multiple of BlockSize.
    void EncryptCbc(const Block& iv, std::span<uint8_t> data) const;
    void DecryptCbc(const Block& iv, std::span<uint8_t> data) const;

private:
    std::array<uint8_t, BlockSize*(Rounds + 1)> _roundKeys{};
};

}  // namespace rf
