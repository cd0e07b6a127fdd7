/*
 * Encrypts and decrypts 32-byte blocks, singly or chained in CBC mode. The lookup tables are
 * computed at compile time from the field arithmetic, and the constructor expands the key into 15
 * round keys that later calls only read. Encryption takes the state through substitution, row
 * shift, column mix and key addition; decryption undoes these steps in reverse, using the same
 * round keys from last to first.
 */
#include "state/Rijndael256.h"

#include "state/CryptoPrimitives.h"

#include <stdexcept>

namespace rf {

namespace {

// The state holds 4 rows by 8 columns, column after column: byte r + 4c is
// row r of column c, which is also the order of the input bytes.
constexpr int Nb = 8;
constexpr int Nk = 8;

// Multiplies by x in GF(2^8): when the top bit is shifted out, 0x1b folds it back in. 0x57 gives
// 0xae, and 0x80 gives 0x1b.
constexpr uint8_t XTime(uint8_t a) {
    return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication, with XOR as the addition: a is doubled for each bit of b and added
// where that bit is set. Mul(0x57, 3) is 0x57 ^ 0xae = 0xf9.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = XTime(a);
        b = static_cast<uint8_t>(b >> 1);
    }
    return product;
}

constexpr uint8_t RotateLeft(uint8_t v, int n) {
    return static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}

// S-box from its definition (inverse in GF(2^8), then the affine map), so no
// hand-copied table can hide a typo.
constexpr std::array<uint8_t, 256> MakeSBox() {
    std::array<uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x) {
        uint8_t inverse = 0;
        // Zero has no inverse and stays 0, so its S-box entry is the constant 0x63 alone.
        if (x != 0) {
            // x^254 = x^-1 in the field.
            uint8_t base = static_cast<uint8_t>(x);
            inverse = 1;
            // Square and multiply: 254 is binary 11111110, so the result is the product of x^2,
            // x^4 and so on up to x^128.
            for (int e = 254; e != 0; e >>= 1) {
                if (e & 1) inverse = Mul(inverse, base);
                base = Mul(base, base);
            }
        }
        box[x] = static_cast<uint8_t>(inverse ^ RotateLeft(inverse, 1) ^ RotateLeft(inverse, 2) ^
                                      RotateLeft(inverse, 3) ^ RotateLeft(inverse, 4) ^ 0x63);
    }
    return box;
}

// Relies on the S-box being a permutation, which fills every slot exactly once.
constexpr std::array<uint8_t, 256> Invert(const std::array<uint8_t, 256>& box) {
    std::array<uint8_t, 256> inverse{};
    for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<uint8_t>(x);
    return inverse;
}

constexpr std::array<uint8_t, 256> MakeMulTable(uint8_t factor) {
    std::array<uint8_t, 256> table{};
    for (int x = 0; x < 256; ++x) table[x] = Mul(static_cast<uint8_t>(x), factor);
    return table;
}

constexpr auto kSBox = MakeSBox();
constexpr auto kInvSBox = Invert(kSBox);
// A few known entries checked at compile time, so a mistake in the field arithmetic stops the
// build.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x01] == 0x7c && kSBox[0x53] == 0xed && kSBox[0xff] == 0x16);
static_assert(kInvSBox[0x63] == 0x00 && kInvSBox[0xed] == 0x53);

constexpr auto kMul2 = MakeMulTable(2);
constexpr auto kMul3 = MakeMulTable(3);
constexpr auto kMul9 = MakeMulTable(9);
constexpr auto kMul11 = MakeMulTable(11);
constexpr auto kMul13 = MakeMulTable(13);
constexpr auto kMul14 = MakeMulTable(14);

// With an 8-column block the rows shift by 0, 1, 3 and 4, not AES's 0..3.
constexpr std::array<int, 4> kRowShift{0, 1, 3, 4};

// ShiftRows as a gather: after the shift, byte i holds the byte at kShiftFrom[i].
constexpr std::array<uint8_t, Rijndael256::BlockSize> MakeShiftFrom() {
    std::array<uint8_t, Rijndael256::BlockSize> from{};
    // Row r takes its byte from kRowShift[r] columns further right, wrapping round. For row 2,
    // column 6, the source column is (6 + 3) % 8 = 1, so from[26] is 6.
    for (int c = 0; c < Nb; ++c)
        for (int r = 0; r < 4; ++r) from[r + 4 * c] = static_cast<uint8_t>(r + 4 * ((c + kRowShift[r]) % Nb));
    return from;
}
constexpr auto kShiftFrom = MakeShiftFrom();

using State = std::array<uint8_t, Rijndael256::BlockSize>;

void AddRoundKey(State& s, const uint8_t* roundKey) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] ^= roundKey[i];
}

// Substitution works on single bytes, so it can share one pass with the shift. The copy t is
// needed because writing into s would destroy bytes still to be gathered.
void SubBytesShiftRows(State& s) {
    State t;
    for (std::size_t i = 0; i < s.size(); ++i) t[i] = kSBox[s[kShiftFrom[i]]];
    s = t;
}

// Scatters through the same table that the forward step gathers through, which undoes the shift
// without a second table.
void InvShiftRowsInvSubBytes(State& s) {
    State t;
    for (std::size_t i = 0; i < s.size(); ++i) t[kShiftFrom[i]] = kInvSBox[s[i]];
    s = t;
}

// Multiplies each column by a fixed matrix whose rows are rotations of 2 3 1 1. The four bytes are
// copied first because every output needs all the old values. A column db 13 53 45 starts with ad
// ^ 35 ^ 53 ^ 45 = 8e.
void MixColumns(State& s) {
    for (int c = 0; c < Nb; ++c) {
        uint8_t* col = &s[4 * c];
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = kMul2[a0] ^ kMul3[a1] ^ a2 ^ a3;
        col[1] = a0 ^ kMul2[a1] ^ kMul3[a2] ^ a3;
        col[2] = a0 ^ a1 ^ kMul2[a2] ^ kMul3[a3];
        col[3] = kMul3[a0] ^ a1 ^ a2 ^ kMul2[a3];
    }
}

// The same scheme with the inverse matrix, rotations of 14 11 13 9, so it restores what MixColumns
// was given.
void InvMixColumns(State& s) {
    for (int c = 0; c < Nb; ++c) {
        uint8_t* col = &s[4 * c];
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = kMul14[a0] ^ kMul11[a1] ^ kMul13[a2] ^ kMul9[a3];
        col[1] = kMul9[a0] ^ kMul14[a1] ^ kMul11[a2] ^ kMul13[a3];
        col[2] = kMul13[a0] ^ kMul9[a1] ^ kMul14[a2] ^ kMul11[a3];
        col[3] = kMul11[a0] ^ kMul13[a1] ^ kMul9[a2] ^ kMul14[a3];
    }
}

// Empty data passes, and the CBC loops then do nothing.
void RequireWholeBlocks(std::span<uint8_t> data) {
    if (data.size() % Rijndael256::BlockSize != 0)
        throw std::invalid_argument("Rijndael256 CBC: data is not a whole number of blocks");
}

}  // namespace

Rijndael256::Rijndael256(const Key& key) {
    // Words of 4 bytes; round r uses words 8r .. 8r+7, which in byte order is
    // exactly the state layout.
    constexpr int totalWords = Nb * (Rounds + 1);
    uint8_t* w = _roundKeys.data();
    for (int i = 0; i < Nk * 4; ++i) w[i] = key[i];
    uint8_t rcon = 0x01;
    for (int i = Nk; i < totalWords; ++i) {
        uint8_t temp[4] = {w[4 * (i - 1)], w[4 * (i - 1) + 1], w[4 * (i - 1) + 2], w[4 * (i - 1) + 3]};
        // Every eighth word is rotated by one byte, substituted and given the round constant. The
        // constant doubles each time, so at the ninth use, i = 72, it has wrapped from 0x80 to
        // 0x1b.
        if (i % Nk == 0) {
            // Saved because temp[0] is overwritten before the rotation needs it for temp[3].
            const uint8_t first = temp[0];
            temp[0] = static_cast<uint8_t>(kSBox[temp[1]] ^ rcon);
            temp[1] = kSBox[temp[2]];
            temp[2] = kSBox[temp[3]];
            temp[3] = kSBox[first];
            rcon = XTime(rcon);
        } else if (i % Nk == 4) {
            // The extra SubWord of 256-bit keys.
            for (uint8_t& b : temp) b = kSBox[b];
        }
        for (int j = 0; j < 4; ++j) w[4 * i + j] = w[4 * (i - Nk) + j] ^ temp[j];
    }
}

Rijndael256::~Rijndael256() {
    crypto::Wipe(_roundKeys);
}

void Rijndael256::EncryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const {
    State s;
    for (std::size_t i = 0; i < BlockSize; ++i) s[i] = in[i];
    AddRoundKey(s, &_roundKeys[0]);
    for (int round = 1; round < Rounds; ++round) {
        SubBytesShiftRows(s);
        MixColumns(s);
        AddRoundKey(s, &_roundKeys[BlockSize * round]);
    }
    // The last round has no column mix, and DecryptBlock accordingly starts without an inverse
    // one.
    SubBytesShiftRows(s);
    AddRoundKey(s, &_roundKeys[BlockSize * Rounds]);
    for (std::size_t i = 0; i < BlockSize; ++i) out[i] = s[i];
}

void Rijndael256::DecryptBlock(std::span<const uint8_t, BlockSize> in, std::span<uint8_t, BlockSize> out) const {
    State s;
    for (std::size_t i = 0; i < BlockSize; ++i) s[i] = in[i];
    AddRoundKey(s, &_roundKeys[BlockSize * Rounds]);
    for (int round = Rounds - 1; round >= 1; --round) {
        InvShiftRowsInvSubBytes(s);
        // The key comes off before InvMixColumns because encryption added it after MixColumns;
        // swapping the two would need transformed round keys.
        AddRoundKey(s, &_roundKeys[BlockSize * round]);
        InvMixColumns(s);
    }
    InvShiftRowsInvSubBytes(s);
    AddRoundKey(s, &_roundKeys[0]);
    for (std::size_t i = 0; i < BlockSize; ++i) out[i] = s[i];
}

void Rijndael256::EncryptCbc(const Block& iv, std::span<uint8_t> data) const {
    RequireWholeBlocks(data);
    Block chain = iv;
    for (std::size_t offset = 0; offset < data.size(); offset += BlockSize) {
        auto block = data.subspan(offset).first<BlockSize>();
        for (std::size_t i = 0; i < BlockSize; ++i) block[i] ^= chain[i];
        EncryptBlock(block, block);
        // The next block is mixed with this ciphertext, so blocks must be processed in order.
        for (std::size_t i = 0; i < BlockSize; ++i) chain[i] = block[i];
    }
}

void Rijndael256::DecryptCbc(const Block& iv, std::span<uint8_t> data) const {
    RequireWholeBlocks(data);
    Block chain = iv;
    for (std::size_t offset = 0; offset < data.size(); offset += BlockSize) {
        auto block = data.subspan(offset).first<BlockSize>();
        // Decryption overwrites the block in place, so its ciphertext is kept for unchaining the
        // next one.
        Block cipherBlock;
        for (std::size_t i = 0; i < BlockSize; ++i) cipherBlock[i] = block[i];
        DecryptBlock(block, block);
        for (std::size_t i = 0; i < BlockSize; ++i) block[i] ^= chain[i];
        chain = cipherBlock;
    }
}

}  // namespace rf
