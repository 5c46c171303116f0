/*
 * Packs the saved progress into 120 bits, writes them as typed symbols, and reads them back.
 * Encoding puts the fields in a fixed order, fills up to 96 bits with zeros, appends the CRC and
 * cuts the whole into 5-bit symbols. Decoding normalises the text, refills the same bits and takes
 * the fields in the same order, so a change to one side needs the matching change to the other.
 * The two store functions move the progress between preference keys and TransferProgress, which
 * keeps the coding itself independent of the store.
 */
#include "progress/transfer_code.h"

#include <algorithm>
#include <array>

#include "platform/preference_store.h"
#include "progress/preference_keys.h"

namespace bs {

namespace {

// A symbol's position is its 5-bit value, so this order is part of the format. I, L, O and U are
// absent: normaliseTransferSymbols maps the first three to digits and refuses U.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kVersion = 1;
constexpr int kThemeCount = 12;
constexpr int kBits = kTransferCodeSymbols * 5;  // 120
constexpr int kCrcBits = 24;
constexpr int kMessageBits = kBits - kCrcBits;   // 96

// Field widths, in the order they are written after the version.
constexpr int kVersionBits = 3, kLevelBits = 10, kCoinBits = 31, kPercentBits = 7, kThemeBits = 4,
              kUnlockBits = 12, kFlagBits = 1;
// 3 + 10 + 31 + 7 + 8 + 24 + 3 = 86 bits, which leaves 10 of the 96 message bits reserved.
constexpr int kUsedBits = kVersionBits + kLevelBits + kCoinBits + kPercentBits + 2 * kThemeBits + 2 * kUnlockBits +
                          3 * kFlagBits;
constexpr int kReservedBits = kMessageBits - kUsedBits;  // zero in version 1: room for later settings
// Fields that outgrow the message bits stop the build here.
static_assert(kReservedBits >= 0);

// Bits, most significant first, of a 120-bit code.
class Bits {
public:
    // Only the low `width` bits are kept, so callers bring values into range first, and the widths
    // put into one object must total at most 120.
    void put(uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits_[size_++] = (value >> i) & 1;
    }
    // Reading has its own position, so it starts at the first bit however much has been put.
    uint64_t take(int width) {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) value = (value << 1) | bits_[read_++];
        return value;
    }
    // CRC-24 (the OpenPGP polynomial and start value) of the first `count` bits, bit by bit.
    uint32_t crc(int count) const {
        // Works on the stored bits without moving the read position, so decoding can compute it
        // before taking any field.
        uint32_t crc = 0xB704CE;
        for (int i = 0; i < count; ++i) {
            const bool top = ((crc >> 23) & 1) != bits_[i];
            crc = (crc << 1) & 0xFFFFFF;
            if (top) crc ^= 0x864CFB;
        }
        return crc;
    }
    int size() const { return size_; }
    bool at(int i) const { return bits_[i]; }

private:
    std::array<bool, kBits> bits_{};
    int size_ = 0;
    int read_ = 0;
};

int32_t clampTo(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }

}  // namespace

std::string encodeTransferCode(const TransferProgress& p) {
    Bits bits;
    bits.put(kVersion, kVersionBits);
    // Clamped before packing because put drops high bits: level 1030 would otherwise be carried as
    // 6 instead of 600.
    bits.put(uint64_t(clampTo(p.level, 0, prefkeys::kLevelCount)), kLevelBits);
    // 31 bits hold every non-negative int32_t, so only negative balances need adjusting.
    bits.put(uint64_t(std::max(p.coins, 0)), kCoinBits);
    bits.put(uint64_t(clampTo(p.rewardPercent, 0, 99)), kPercentBits);
    bits.put(uint64_t(clampTo(p.ballTheme, 0, kThemeCount - 1)), kThemeBits);
    bits.put(uint64_t(clampTo(p.bucketTheme, 0, kThemeCount - 1)), kThemeBits);
    bits.put(p.ballUnlocks & 0xFFF, kUnlockBits);
    bits.put(p.bucketUnlocks & 0xFFF, kUnlockBits);
    bits.put(p.vibration, kFlagBits);
    bits.put(p.tutorialDone, kFlagBits);
    bits.put(p.hasRated, kFlagBits);
    bits.put(0, kReservedBits);
    // All 96 message bits, the reserved zeros included, must be in place before the checksum is
    // taken.
    bits.put(bits.crc(kMessageBits), kCrcBits);

    std::string code;
    for (int symbol = 0; symbol < kTransferCodeSymbols; ++symbol) {
        if (symbol > 0 && symbol % 4 == 0) code += '-';
        int value = 0;
        // The first symbol joins the three version bits with the top two level bits: level 300 is
        // 0100101100, so it reads 001 01, value 5.
        for (int i = 0; i < 5; ++i) value = (value << 1) | bits.at(symbol * 5 + i);
        code += kAlphabet[size_t(value)];
    }
    return code;
}

// The length is not checked here, so empty or partly typed text gives a short result rather than
// nothing.
std::optional<std::string> normaliseTransferSymbols(std::string_view typed) {
    std::string symbols;
    for (char c : typed) {
        if (c == '-' || c == ' ' || c == '\t') continue;
        // Upper-casing comes before the look-alikes, so that o, i and l are mapped too.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        if (kAlphabet.find(c) == std::string_view::npos) return std::nullopt;
        symbols += c;
    }
    return symbols;
}

std::optional<TransferProgress> decodeTransferCode(std::string_view typed) {
    const std::optional<std::string> symbols = normaliseTransferSymbols(typed);
    // Exactly 24 symbols fill the 120 bits, so the length has to be settled before the loop below
    // puts them.
    if (!symbols || symbols->size() != size_t(kTransferCodeSymbols)) return std::nullopt;
    Bits bits;
    for (char c : *symbols) bits.put(kAlphabet.find(c), 5);
    const uint32_t expected = bits.crc(kMessageBits);

    TransferProgress p;
    // The version comes first because the layout of everything after it depends on it.
    if (bits.take(kVersionBits) != kVersion) return std::nullopt;
    p.level = int32_t(bits.take(kLevelBits));
    p.coins = int32_t(bits.take(kCoinBits));
    p.rewardPercent = int32_t(bits.take(kPercentBits));
    p.ballTheme = int32_t(bits.take(kThemeBits));
    p.bucketTheme = int32_t(bits.take(kThemeBits));
    p.ballUnlocks = uint16_t(bits.take(kUnlockBits));
    p.bucketUnlocks = uint16_t(bits.take(kUnlockBits));
    p.vibration = bits.take(kFlagBits) != 0;
    p.tutorialDone = bits.take(kFlagBits) != 0;
    p.hasRated = bits.take(kFlagBits) != 0;
    const uint64_t reserved = bits.take(kReservedBits);
    if (bits.take(kCrcBits) != expected || reserved != 0) return std::nullopt;
    // The widths allow more than the ranges do: 7 bits reach 127 and 4 bits reach 15. Nothing can
    // be negative, so the upper limits are enough.
    if (p.level > prefkeys::kLevelCount || p.rewardPercent > 99 || p.ballTheme >= kThemeCount ||
        p.bucketTheme >= kThemeCount)
        return std::nullopt;
    return p;
}

TransferProgress readTransferProgress(const PreferenceStore& store) {
    TransferProgress p;
    p.level = store.read(prefkeys::kLevel, 0);
    p.coins = store.read(prefkeys::kUserCoin, 0);
    p.rewardPercent = store.read(prefkeys::kRewardedPercentTotal, 0);
    p.ballTheme = store.read(prefkeys::kBallTheme, 0);
    p.bucketTheme = store.read(prefkeys::kBucketTheme, 0);
    // A new TransferProgress has theme 0 unlocked in both sets; clearing them makes the bits come
    // from the store alone.
    p.ballUnlocks = p.bucketUnlocks = 0;
    for (int i = 0; i < kThemeCount; ++i) {
        if (store.read(prefkeys::ballUnlockKey(i), 0) == 1) p.ballUnlocks |= uint16_t(1u << i);
        if (store.read(prefkeys::bucketUnlockKey(i), 0) == 1) p.bucketUnlocks |= uint16_t(1u << i);
    }
    p.vibration = store.read(prefkeys::kVibration, 1) == 1;
    p.tutorialDone = store.read(prefkeys::kTutorialDone, 0) == 1;
    p.hasRated = store.read(prefkeys::kHasRated, 0) == 1;
    return p;
}

void writeTransferProgress(PreferenceStore& store, const TransferProgress& p) {
    store.beginBatch();
    store.write(prefkeys::kInstalled, 1);
    store.write(prefkeys::kTutorialDone, p.tutorialDone ? 1 : 0);
    store.write(prefkeys::kHasRated, p.hasRated ? 1 : 0);
    store.write(prefkeys::kLevel, p.level);
    store.write(prefkeys::kUserCoin, p.coins);
    store.write(prefkeys::kRewardedPercentTotal, p.rewardPercent);
    store.write(prefkeys::kVibration, p.vibration ? 1 : 0);
    store.write(prefkeys::kBallTheme, p.ballTheme);
    store.write(prefkeys::kBucketTheme, p.bucketTheme);
    for (int i = 0; i < kThemeCount; ++i) {
        // Locked themes are written as 0, so the carried unlocks replace those in the store
        // instead of adding to them.
        store.write(prefkeys::ballUnlockKey(i), (p.ballUnlocks >> i) & 1);
        store.write(prefkeys::bucketUnlockKey(i), (p.bucketUnlocks >> i) & 1);
    }
    store.commitBatch();
}

}  // namespace bs
