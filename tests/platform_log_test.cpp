// The log sink: a line stays one line of text whatever it quotes. Control characters from outside
// (a NUL in a remote value ends a C string, a newline forges a line) are kept, written as \xNN.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"

namespace bs {
namespace {

TEST(LogSink, ControlCharactersAreWrittenEscapedAndNothingElseChanges) {
    struct Case {
        std::string text, kept;
    };
    const Case cases[] = {
        {"Services ads_intersitial_type: admob", "Services ads_intersitial_type: admob"},
        {std::string("type: a\0b, level: 1", 19), "type: a\\x00b, level: 1"},
        {"two\nlines\r\tand \x1b[31mred\x7f", "two\\x0alines\\x0d\\x09and \\x1b[31mred\\x7f"},
        {"caf\xc3\xa9 \\x00 as typed", "caf\xc3\xa9 \\x00 as typed"},
    };
    Log sink;
    std::string heard;
    sink.setListener([&](const LogLine& line) { heard = line.text; });
    for (const Case& c : cases) {
        sink.error(c.text);
        const auto lines = sink.take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.kept);
        EXPECT_EQ(heard, c.kept);
    }
}

}  // namespace
}  // namespace bs
