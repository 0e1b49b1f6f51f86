#include "search/text_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "matching/code_convert.h"
#include "platform/event.h"
#include "platform/file_buffer.h"

using matching::CCodeConvert;
using matching::JisEscape;

namespace {
constexpr char kEsc = 0x1B;
}  // namespace

bool JisEscapeWatch::Feed(const char* bytes, size_t length, bool last) {
  if (seen_) return true;
  if (tailLength_ > 0) {
    // The ESCs kept from before are judged with up to three new bytes, all that a sequence needs. One that
    // is still short of bytes took every new byte in, and stays kept.
    char joined[sizeof tail_ + 3];
    const size_t kept = tailLength_, added = std::min<size_t>(length, 3), total = kept + added;
    memcpy(joined, tail_, kept);
    if (added > 0) memcpy(joined + kept, bytes, added);
    tailLength_ = 0;
    const bool more = !(last && added == length);
    for (size_t i = 0; i < kept; ++i) {
      if (joined[i] != kEsc) continue;
      const JisEscape escape = CCodeConvert::JisEscapeAt(joined + i, total - i, more);
      if (escape == JisEscape::Yes) return seen_ = true;
      if (escape == JisEscape::Unknown) {
        tailLength_ = total - i;
        memcpy(tail_, joined + i, tailLength_);
        return false;
      }
    }
  }
  const char* end = bytes + length;
  for (const char* p = bytes; length > 0 && (p = static_cast<const char*>(memchr(p, kEsc, end - p))); ++p) {
    const JisEscape escape = CCodeConvert::JisEscapeAt(p, static_cast<size_t>(end - p), !last);
    if (escape == JisEscape::Yes) return seen_ = true;
    if (escape == JisEscape::Unknown) {  // fewer than four bytes from the ESC to the end
      tailLength_ = static_cast<size_t>(end - p);
      memcpy(tail_, p, tailLength_);
      return false;
    }
  }
  return false;
}

TextStream::TextStream(int fd, platform::FileBuffer& buffer, size_t length, const platform::Event& stop,
                       bool watchEscapes, size_t piece, Units units)
    : fd_(fd),
      buffer_(buffer),
      length_(length),
      stop_(stop),
      watchEscapes_(watchEscapes && units == Units::kBytes),
      piece_(piece),
      units_(units) {}

char* TextStream::Data() const {
  return buffer_.Data();
}

bool TextStream::ReadOnce(size_t want) {
  char* at = Data() + held_;
  const ssize_t n = pread(fd_, at, want, static_cast<off_t>(read_));
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {  // the end of a file that shrank, or a read error: the text ends here
    if (watchEscapes_) watch_.Feed(at, 0, true);
    ended_ = true;
    return false;
  }
  const size_t got = static_cast<size_t>(n);
  const size_t text = units_ == Units::kBytes ? strnlen(at, got) : got;
  read_ += got;
  ended_ = text < got || read_ >= length_;
  if (watchEscapes_) watch_.Feed(at, text, ended_);
  held_ += text;
  return !ended_;
}

bool TextStream::Read() {
  if (stop_.IsSet()) return false;
  if (ended_) return true;
  // A line longer than a piece doubles what is read at once, so that it costs few calls however long.
  const size_t want = static_cast<size_t>(std::min<uint64_t>(std::max(piece_, held_), length_ - read_));
  if (!buffer_.Reserve(held_ + want + 2, held_)) return false;
  const size_t goal = held_ + want;
  while (held_ < goal && ReadOnce(goal - held_)) {
  }
  Data()[held_] = Data()[held_ + 1] = '\0';
  return true;
}

size_t TextStream::WholeLines() {
  if (ended_) return held_;
  if (units_ != Units::kBytes) return WholeUtf16Lines();
  // Only the bytes not yet looked through are searched: a line of hundreds of megabytes grows a piece at a
  // time, and searching all of it again after every piece would cost the square of its length.
  char* const data = Data();
  const void* lf = memrchr(data + searched_, '\n', held_ - searched_);
  const size_t afterLf = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) + 1 : searched_;
  // A CR behind the last LF ends a line once the byte after it is known: it is then no LF.
  if (held_ > afterLf + 1) {
    if (const void* cr = memrchr(data + afterLf, '\r', held_ - 1 - afterLf)) {
      return static_cast<size_t>(static_cast<const char*>(cr) - data) + 1;
    }
  }
  if (afterLf > searched_) return afterLf;
  // No line ends here yet; the last byte may be a CR whose next byte is still to come.
  searched_ = held_ > 0 ? held_ - 1 : 0;
  return 0;
}

size_t TextStream::WholeUtf16Lines() {
  // The held bytes start at an even offset of the file (pieces end behind whole units), so units start at
  // even indexes; only the units not yet looked through are searched, from the last one back.
  const auto* data = reinterpret_cast<const unsigned char*>(Data());
  const bool bigEndian = units_ == Units::kUtf16Be;
  auto unit = [&](size_t at) {
    return bigEndian ? static_cast<unsigned>(data[at] << 8 | data[at + 1])
                     : static_cast<unsigned>(data[at] | data[at + 1] << 8);
  };
  const size_t whole = held_ & ~size_t{1};
  for (size_t end = whole; end >= searched_ + 2; end -= 2) {
    const unsigned u = unit(end - 2);
    if (u == '\n' || (u == '\r' && end + 2 <= whole && unit(end) != '\n')) return end;
  }
  // No line ends here yet; the last unit may be a CR whose next unit is still to come.
  searched_ = whole >= 2 ? whole - 2 : 0;
  return 0;
}

void TextStream::Drop(size_t count) {
  count = std::min(count, held_);
  memmove(Data(), Data() + count, held_ - count);
  held_ -= count;
  searched_ = 0;
  Data()[held_] = Data()[held_ + 1] = '\0';
}

std::optional<bool> TextStream::EscapeInRest() {
  if (!watchEscapes_ || ended_ || watch_.Seen()) return watch_.Seen();
  // The rest is read behind the bytes held, a piece at a time; the next Read goes on where the last one
  // ended.
  const size_t room = static_cast<size_t>(std::min<uint64_t>(piece_, length_ - read_));
  if (!buffer_.Reserve(held_ + 2 + room, held_)) return std::nullopt;
  char* scratch = Data() + held_ + 2;
  for (uint64_t at = read_; at < length_;) {
    if (stop_.IsSet()) return std::nullopt;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(room, length_ - at));
    const ssize_t n = pread(fd_, scratch, want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      watch_.Feed(scratch, 0, true);
      break;
    }
    const size_t text = strnlen(scratch, static_cast<size_t>(n));
    at += static_cast<uint64_t>(n);
    const bool end = text < static_cast<size_t>(n) || at >= length_;
    if (watch_.Feed(scratch, text, end) || end) break;
  }
  // The question is settled: the bytes still to be read need no more looking at.
  watchEscapes_ = false;
  Data()[held_] = Data()[held_ + 1] = '\0';
  return watch_.Seen();
}
