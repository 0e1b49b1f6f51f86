// Reading a file's text a piece at a time: the pieces of whole lines join to the text a whole read gives,
// wherever the pieces end, and the JIS escape watch sees a sequence wherever the pieces cut it.
#include "search/text_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/file_buffer.h"
#include "testkit/temp_tree.h"

namespace {

using namespace std::string_literals;

// True when a JIS escape sequence stands anywhere in `text`, judged with every byte known.
bool WholeHasEscape(const std::string& text) {
  JisEscapeWatch watch;
  return watch.Feed(text.data(), text.size(), true);
}

TEST(JisEscapeWatchTest, ASequenceIsSeenWhereverThePiecesCutIt) {
  const std::vector<std::string> texts = {
      "ab\x1B$Bcd"s, "\x1B$(D"s,       "x\x1B$("s,  "\x1B\x1B$B"s,   "\x1B("s, "no escape"s,
      "\x1B$\nB"s,   "a\x1B(J\x1B(I"s, "\x1B\x1B"s, "\x1B$(\x1B$B"s, "\x1B"s,  "\x1B$(X\x1B(B"s,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const bool expect = WholeHasEscape(text);
    // Every way of cutting the text into three pieces (empty pieces included).
    for (size_t a = 0; a <= text.size(); ++a) {
      for (size_t b = a; b <= text.size(); ++b) {
        JisEscapeWatch watch;
        watch.Feed(text.data(), a, false);
        watch.Feed(text.data() + a, b - a, false);
        watch.Feed(text.data() + b, text.size() - b, true);
        EXPECT_EQ(watch.Seen(), expect) << "cut at " << a << " and " << b;
      }
    }
  }
  EXPECT_TRUE(WholeHasEscape("ab\x1B$Bcd"));
  EXPECT_FALSE(WholeHasEscape("x\x1B$("));
}

class TextStreamTest : public ::testing::Test {
 protected:
  // Reads `bytes` from a file a piece of `piece` bytes at a time and returns the runs of whole lines in
  // the order the scan would get them.
  std::vector<std::string> Pieces(const std::string& bytes, size_t piece) {
    const int fd = Open(bytes);
    TextStream stream(fd, buffer, bytes.size(), stop, true, piece);
    std::vector<std::string> lines;
    while (stream.Read()) {
      if (const size_t whole = stream.WholeLines(); whole > 0) {
        lines.emplace_back(stream.Data(), whole);
        stream.Drop(whole);
      }
      if (stream.Ended() && stream.Held() == 0) break;
    }
    close(fd);
    return lines;
  }

  int Open(const std::string& bytes) {
    const int fd = open(tree.File("file.txt", bytes).c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    return fd;
  }

  TempTree tree;
  platform::FileBuffer buffer{size_t{1} << 30};
  platform::Event stop{platform::Event::Mode::Manual};
};

TEST_F(TextStreamTest, PiecesOfWholeLinesJoinToTheText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // the text: up to the first zero byte
  } cases[] = {
      {"every kind of break", "a\r\nb\rc\n\r\n\rd\r"s, "a\r\nb\rc\n\r\n\rd\r"s},
      {"a line longer than many pieces", std::string(100, 'x') + "\ny\n", std::string(100, 'x') + "\ny\n"},
      {"breaks by CR alone", "a\rb\rc"s, "a\rb\rc"s},
      {"a zero byte ends the text", "ab\ncd\0ef\n"s, "ab\ncd"s},
      {"no break at all", "abcdefghij"s, "abcdefghij"s},
  };
  for (const Case& c : cases) {
    for (size_t piece : {1, 2, 3, 5, 64}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const std::vector<std::string> lines = Pieces(c.bytes, piece);
      std::string joined;
      for (size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        if (i + 1 == lines.size()) continue;
        // Each run but the last ends with a break, and a CR LF pair is never cut between two runs.
        ASSERT_FALSE(lines[i].empty());
        const char last = lines[i].back();
        EXPECT_TRUE(last == '\n' || last == '\r');
        if (last == '\r') {
          EXPECT_NE(lines[i + 1].front(), '\n');
        }
      }
      EXPECT_EQ(joined, c.text);
    }
  }
}

// With the hits of a file held back until no escape can make it JIS, the rest of the text can be looked
// through at once; the pieces read afterwards are still the text's own.
TEST_F(TextStreamTest, TheRestIsLookedThroughForAnEscapeWithoutLosingThePlace) {
  const std::string lines = "line one\nline two\nline three\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool escape;
  } cases[] = {
      {"an escape in the rest", lines + lines + "x\x1B$B" + lines, true},
      // The ESC is the last byte of a 16-byte piece.
      {"an escape cut by the end of a piece", lines + std::string(34, 'y') + "\x1B(I" + lines, true},
      {"none", lines + lines + lines, false},
      {"one behind the text's end", lines + lines + "\0\x1B$B"s + lines, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = Open(c.bytes);
    TextStream stream(fd, buffer, c.bytes.size(), stop, true, 16);
    ASSERT_TRUE(stream.Read());
    std::string joined(stream.Data(), stream.WholeLines());
    stream.Drop(stream.WholeLines());
    EXPECT_EQ(stream.EscapeInRest(), std::optional<bool>(c.escape));
    while (stream.Read() && !(stream.Ended() && stream.Held() == 0)) {
      joined.append(stream.Data(), stream.WholeLines());
      stream.Drop(stream.WholeLines());
    }
    EXPECT_EQ(joined, c.bytes.substr(0, c.bytes.find('\0')));
    close(fd);
  }
}

}  // namespace
