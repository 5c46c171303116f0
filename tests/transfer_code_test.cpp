// Transfer codes: the progress a code carries survives the trip, every kind of mistyped code is
// refused, the store gets a code in one batch, and the settings card's keypad shows, takes and
// refuses codes through the real presses.
#include <functional>
#include <regex>

#include "game_test_support.h"

#include "presentation/background.h"
#include "presentation/haptics.h"
#include "progress/progress_transfer.h"
#include "progress/transfer_code.h"

namespace bs::test {
namespace {

// The chosen themes are among the unlocked ones: ball bits 0, 7 and 11 are set, and bucket bits 0
// and 11. Later tests spell out values from here, such as Level_137, "98765" coins, ball_7 open
// and ball_6 shut, so a change here must be carried over to them.
TransferProgress sample() {
    TransferProgress p;
    p.level = 137;
    p.coins = 98765;
    p.rewardPercent = 60;
    p.ballTheme = 7;
    p.bucketTheme = 11;
    p.ballUnlocks = 0b100010000001;
    p.bucketUnlocks = 0b100000000001;
    p.vibration = false;
    p.tutorialDone = true;
    p.hasRated = true;
    return p;
}

struct RoundTripCase {
    const char* name;
    TransferProgress progress;
};
// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

// Starts from a fresh sample() each time, so a case differs from it only in the fields its lambda
// touches.
TransferProgress with(std::function<void(TransferProgress&)> change) {
    TransferProgress p = sample();
    change(p);
    return p;
}

class TransferRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TransferRoundTrip, TheCodeCarriesEveryValue) {
    const TransferProgress& p = GetParam().progress;
    const std::string code = encodeTransferCode(p);
    // Six groups of four symbols and five hyphens: 6 * 4 + 5 = 29. The pattern below leaves out I,
    // L, O and U.
    EXPECT_EQ(code.size(), 29u) << code;
    EXPECT_TRUE(std::regex_match(code, std::regex("([0-9A-HJKMNP-TV-Z]{4}-){5}[0-9A-HJKMNP-TV-Z]{4}"))) << code;
    const std::optional<TransferProgress> back = decodeTransferCode(code);
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, p);
}

// The extremes are level 600, the largest 32-bit signed balance, and 0xFFF, which sets all twelve
// theme bits 0 to 11. The lambda turns each case name into part of the test name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    TransferCode, TransferRoundTrip,
    ::testing::Values(RoundTripCase{"FirstRun", TransferProgress{}},
                      RoundTripCase{"Played", sample()},
                      RoundTripCase{"EveryLevelFinished", with([](TransferProgress& p) { p.level = 600; })},
                      RoundTripCase{"LargestBalance", with([](TransferProgress& p) { p.coins = 2147483647; })},
                      RoundTripCase{"EveryThemeUnlocked", with([](TransferProgress& p) { p.ballUnlocks = p.bucketUnlocks = 0xFFF; })}),
    [](const auto& info) { return std::string(info.param.name); });

// Out-of-range input is not an error: the code still decodes, with 4000 brought down to level 600,
// -5 coins up to 0 and theme 30 down to 11, the last of the twelve.
TEST(TransferCode, ValuesOutOfRangeTravelAsTheNearestInRange) {
    TransferProgress p = sample();
    p.level = 4000;
    p.coins = -5;
    p.ballTheme = 30;
    const std::optional<TransferProgress> back = decodeTransferCode(encodeTransferCode(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->level, 600);
    EXPECT_EQ(back->coins, 0);
    EXPECT_EQ(back->ballTheme, 11);
}

TEST(TransferCode, ReadingForgivesCaseSeparatorsAndLookalikes) {
    std::string code = encodeTransferCode(sample());
    std::string typed;
    for (char c : code) typed += c == '-' ? ' ' : char(std::tolower(c));
    // An empty optional never equals a value, so this one comparison also fails when the code is
    // refused.
    EXPECT_EQ(decodeTransferCode(typed), sample()) << typed;
    std::string lookalikes = code;
    // Puts in the letters O and l, which the code's alphabet lacks, so reading has to map them
    // back to 0 and 1.
    for (char& c : lookalikes) c = c == '0' ? 'O' : c == '1' ? 'l' : c;
    EXPECT_EQ(decodeTransferCode(lookalikes), sample()) << lookalikes;
}

// Every mistake of one kind is refused, over several codes.
struct MistypeCase {
    const char* name;
    std::function<std::vector<std::string>(const std::string& symbols)> mistakes;  // each a whole typed code
};
void PrintTo(const MistypeCase& c, std::ostream* out) { *out << c.name; }

// The 32 symbols a code may hold. AnySymbolChanged draws its replacements from here, so each wrong
// code it makes is still well formed.
const std::string kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

class TransferMistyped : public ::testing::TestWithParam<MistypeCase> {};

TEST_P(TransferMistyped, IsRefused) {
    for (const TransferProgress& p : {TransferProgress{}, sample(), with([](TransferProgress& q) { q.level = 599; })}) {
        // Hyphens are stripped first, so the positions the mistake makers edit are symbols and
        // never separators.
        const std::string symbols = *normaliseTransferSymbols(encodeTransferCode(p));
        const std::vector<std::string> mistakes = GetParam().mistakes(symbols);
        // Without this, a maker that returned no codes would pass with nothing checked.
        ASSERT_FALSE(mistakes.empty());
        for (const std::string& typed : mistakes) EXPECT_FALSE(decodeTransferCode(typed).has_value()) << typed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TransferCode, TransferMistyped,
    ::testing::Values(
        MistypeCase{"AnySymbolChanged",
                    [](const std::string& s) {
                        std::vector<std::string> out;
                        // Tries the 31 other symbols at each place, which for 24 symbols makes 24
                        // * 31 = 744 wrong codes.
                        for (size_t i = 0; i < s.size(); ++i)
                            for (char c : kAlphabet)
                                if (c != s[i]) out.push_back(s.substr(0, i) + c + s.substr(i + 1));
                        return out;
                    }},
        MistypeCase{"NeighboursSwapped",
                    [](const std::string& s) {
                        std::vector<std::string> out;
                        // Equal neighbours are skipped, since swapping them gives back the correct
                        // code, which would rightly be accepted.
                        for (size_t i = 0; i + 1 < s.size(); ++i)
                            if (s[i] != s[i + 1]) {
                                std::string t = s;
                                std::swap(t[i], t[i + 1]);
                                out.push_back(t);
                            }
                        return out;
                    }},
        MistypeCase{"SymbolLeftOutOrAdded",
                    [](const std::string& s) {
                        // Lengths just off the right one: two codes of 23 symbols and two of 25,
                        // cut or extended at either end.
                        return std::vector<std::string>{s.substr(1), s.substr(0, s.size() - 1), s + "0", "0" + s};
                    }},
        MistypeCase{"NotACode",
                    [](const std::string& s) {
                        // U and ! lie outside the alphabet. The 24 zeros have the right length and
                        // only valid symbols, so neither of those checks can be what refuses them.
                        return std::vector<std::string>{"", "hello", s.substr(0, 10) + "U" + s.substr(11),
                                                        s.substr(0, 5) + "!" + s.substr(6), std::string(24, '0')};
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A store that says which writes came outside a batch.
class BatchWatchingStore : public PreferenceStore {
public:
    int32_t read(const std::string& key, int32_t fallback) const override { return values.read(key, fallback); }
    bool has(const std::string& key) const override { return values.has(key); }
    void deleteAll() override { values.deleteAll(); }
    std::map<std::string, int32_t> all() const override { return values.all(); }
    // A write outside a batch is counted but still stored, so reading back works either way and
    // the test judges the count separately.
    void write(const std::string& key, int32_t value) override {
        if (depth == 0) ++unbatchedWrites;
        values.write(key, value);
    }
    void beginBatch() override { ++depth; }
    // Counts every commit, so a write split over two batches shows up as 2.
    void commitBatch() override {
        --depth;
        ++batches;
    }
    MemoryPreferenceStore values;
    int depth = 0, batches = 0, unbatchedWrites = 0;
};

TEST(TransferCode, StoreGetsEveryKeyInOneBatchAndReadsBackTheSame) {
    BatchWatchingStore store;
    writeTransferProgress(store, sample());
    EXPECT_EQ(store.batches, 1);
    EXPECT_EQ(store.unbatchedWrites, 0);
    EXPECT_EQ(store.read("installed", 0), 1);
    // The fallback of -1 tells a missing key from a stored 0: ball_6 must be written as locked,
    // not just left out.
    EXPECT_EQ(store.read("ball_7", -1), 1);
    EXPECT_EQ(store.read("ball_6", -1), 0);
    EXPECT_EQ(store.read("bucket_11", -1), 1);
    EXPECT_EQ(readTransferProgress(store), sample());
}

// The settings card, pressed as a player presses it.
class TransferCard : public ::testing::Test {
protected:
    // ASSERT_TRUE returns only from this helper. A failed press marks the test as failed, but the
    // steps after it still run.
    void press(const std::string& name) { ASSERT_TRUE(pressOnScreen(*run.host, name)) << name; }
    // The keypad has one button per symbol and none for the hyphen, so the code is normalised
    // first. That step must accept a well-formed but wrong code, as the refusal test types one
    // through here.
    void typeOnKeypad(const std::string& code) {
        const std::string symbols = normaliseTransferSymbols(code).value();
        for (char c : symbols) press(std::string("TransferKey_") + c);
    }
    // Looked up anew on each call, because applying a code loads the scene again.
    ProgressTransfer& transfer() { return *run.gm().UiSettings->getComponent<ProgressTransfer>(); }

    GameRun run{playedStore(4)};
};

TEST_F(TransferCard, ShowsTheCodeOfTheSavedProgress) {
    // Written before the settings open, so the card has to show the store's current coins.
    run.store.write("user_coin", 1234);
    press("SettingsButton");
    const std::string shown = transfer().codeText->text;
    EXPECT_EQ(shown, encodeTransferCode(readTransferProgress(run.store)));
    EXPECT_EQ(decodeTransferCode(shown)->coins, 1234);
    EXPECT_EQ(decodeTransferCode(shown)->level, 4);
}

TEST_F(TransferCard, AppliedCodeStartsTheGameOnItsProgress) {
    const std::string code = encodeTransferCode(sample());
    press("SettingsButton");
    press("TransferEnterButton");
    typeOnKeypad(code);
    // Only symbols were pressed, so the entry field itself puts in the hyphens.
    EXPECT_EQ(transfer().entryText->text, code);
    // Taken just before applying, so earlier loads don't count and exactly one more is expected.
    const int loads = run.engine().sceneLoads();
    press("TransferApplyButton");
    run.host->frames(2);
    EXPECT_EQ(run.engine().sceneLoads(), loads + 1);
    EXPECT_EQ(readTransferProgress(run.store), sample());
    // The fixture's store began at level 4, so this name can only come from the applied code.
    EXPECT_EQ(run.level()->object().name(), "Level_137");
    EXPECT_EQ(run.gm().UserCoin->text, "98765");
    EXPECT_FALSE(Haptics::hapticsOn);
}

TEST_F(TransferCard, MistypedCodeIsRefusedWithOneLineAndChangesNothing) {
    std::string code = *normaliseTransferSymbols(encodeTransferCode(sample()));
    // Picks B when the symbol is already A, so the code always changes and stays within the
    // alphabet.
    code[5] = code[5] == 'A' ? 'B' : 'A';
    // A copy of the whole store, so a stray write to any key shows, both after the refusal and
    // after cancelling.
    const auto before = run.store.all();
    press("SettingsButton");
    press("TransferEnterButton");
    typeOnKeypad(code);
    press("TransferApplyButton");
    EXPECT_EQ(transfer().messageText->text, ProgressTransfer::kRefusal);
    EXPECT_EQ(run.store.all(), before);
    EXPECT_TRUE(transfer().entryPanel->activeSelf()) << "the keypad stays open to mend the code";
    press("TransferDeleteButton");
    // One symbol fewer than the full 29 characters: 23 symbols and five hyphens.
    EXPECT_EQ(transfer().entryText->text.size(), 28u);
    press("TransferCancelButton");
    EXPECT_FALSE(transfer().entryPanel->activeSelf());
    EXPECT_EQ(run.store.all(), before);
}

TEST_F(TransferCard, KeyboardTypesInOrderWhileTheKeypadIsOpen) {
    const std::string code = encodeTransferCode(sample());
    press("SettingsButton");
    press("TransferEnterButton");
    const std::string symbols = normaliseTransferSymbols(code).value();
    // Faster than the frames come: the whole code (repeated symbols too) between two frames.
    for (char c : symbols) {
        run.engine().pressKey(std::string(1, c));
        // The release lets a repeated symbol count as a second press.
        run.engine().releaseKey(std::string(1, c));
    }
    run.host->frames(1);
    EXPECT_EQ(transfer().entryText->text, code);
    // Return applies the typed code as the button does; level 137 in the store, instead of 4,
    // shows that it went through.
    run.engine().pressKey("Return");
    run.host->frames(3);
    EXPECT_EQ(run.store.read("level", -1), 137);
}

// P also recolours the backdrop; typed into the open keypad it is a symbol of the code and nothing else.
TEST_F(TransferCard, ALetterTypedIntoTheKeypadIsNotAlsoAGameKey) {
    Background& backdrop = *run.gm().bg;
    press("SettingsButton");
    press("TransferEnterButton");
    run.host->key("P");
    EXPECT_EQ(transfer().entryText->text, "P");
    EXPECT_FALSE(backdrop.isActivated());
    // Sending the same key again after closing proves that P does reach the backdrop, so the
    // earlier check was not passing by accident.
    press("TransferCancelButton");
    run.host->key("P");
    EXPECT_TRUE(backdrop.isActivated()) << "with the keypad closed P is the backdrop's key again";
}

}  // namespace
}  // namespace bs::test
