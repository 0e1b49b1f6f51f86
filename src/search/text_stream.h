// Reading a large file's text a piece at a time through the start of the scanning thread's buffer, for
// the plain-string scan, which goes line by line and never needs more than the lines at hand.
//
// Read whole, a file of tens of megabytes costs as many megabytes of fresh memory, which the system must
// clear before the file's bytes are copied in, and give back afterwards; read in pieces, the scan reuses
// the same few hundred kilobytes for every file, and each piece is matched while it is still in the
// processor's cache. The text is the same either way: it ends at its first zero byte or at the file's end
// (at most the largest size scanned), and the lines scanned from each piece are whole lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {
class Event;
class FileBuffer;
}  // namespace platform

// Files longer than this are read a piece at a time when their scan allows it; shorter ones whole.
constexpr size_t kStreamedAbove = size_t{1} << 20;

// Follows the text as it goes by and tells whether it holds a JIS escape sequence anywhere: automatic
// detection takes such a text for JIS whatever its first part looks like. A sequence may be cut by the
// end of a piece; its first bytes are kept until the next piece decides it.
class JisEscapeWatch {
 public:
  // Looks at the next `length` bytes of the text; `last`: the text ends with them. True once a sequence
  // has been seen.
  bool Feed(const char* bytes, size_t length, bool last);
  bool Seen() const { return seen_; }

 private:
  char tail_[4] = {};  // an ESC near the end of the bytes fed, and what followed it
  size_t tailLength_ = 0;
  bool seen_ = false;
};

class TextStream {
 public:
  // The bytes one Read adds to those held (a file's first piece is one too).
  static constexpr size_t kPiece = size_t{256} << 10;

  // How the text is made: of bytes, where a zero byte ends it, or of UTF-16 units in either order, where
  // every byte of the file belongs to it and lines end at LF and CR units.
  enum class Units { kBytes, kUtf16Le, kUtf16Be };

  // `length`: the bytes of the open file to read (its scanned length); `watchEscapes`: feed every byte of
  // the text to the escape watch (automatic detection, bytes only). `piece` is there for tests.
  TextStream(int fd, platform::FileBuffer& buffer, size_t length, const platform::Event& stop,
             bool watchEscapes, size_t piece = kPiece, Units units = Units::kBytes);

  // Reads the next piece behind the bytes held. False on a stop, or when there is no memory for the bytes
  // held and the piece (a line of hundreds of megabytes).
  bool Read();
  // The bytes held, from the start of the buffer; the text ends with them when Ended().
  char* Data() const;
  size_t Held() const { return held_; }
  bool Ended() const { return ended_; }
  // The length of the whole lines among the bytes held: up to behind the last line feed, or behind the
  // last CR whose next byte is known to be no LF (for UTF-16, the same of units); all of them once the
  // text has ended.
  size_t WholeLines();
  // Nothing has been dropped yet: the bytes held start the file.
  bool AtFileStart() const { return held_ == read_; }
  // Drops the first `count` bytes held; the rest moves to the start of the buffer.
  void Drop(size_t count);

  // A JIS escape sequence was seen in the text read so far.
  bool EscapeSeen() const { return watch_.Seen(); }
  // Reads the rest of the text (into the buffer behind the bytes held) to tell whether a JIS escape
  // sequence comes in it. Nothing on a stop or when there is no memory to read into.
  std::optional<bool> EscapeInRest();

 private:
  // Appends the text one read call gives to the bytes held; false once the text has ended.
  bool ReadOnce(size_t want);
  size_t WholeUtf16Lines();

  const int fd_;
  platform::FileBuffer& buffer_;
  const size_t length_;
  const platform::Event& stop_;
  bool watchEscapes_;  // cleared once EscapeInRest has looked through the rest
  const size_t piece_;
  const Units units_;
  uint64_t read_ = 0;  // bytes of the file read so far
  size_t held_ = 0;
  size_t searched_ = 0;  // the bytes held from the start that are known to end no line
  bool ended_ = false;
  JisEscapeWatch watch_;
};
