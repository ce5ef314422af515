/*
 * Lets code written for standard streams read from and append to plain memory. On the input side
 * the get area points straight at the caller's bytes, so reading and seeking only move a pointer.
 * On the output side every write lands in the caller's string at once, with nothing left to flush;
 * that string is held by reference and must outlive the stream.
 */
#pragma once
#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

// A stream buffer over bytes held elsewhere, without copying them.
class MemoryBuffer : public std::streambuf {
  public:
    MemoryBuffer(const char* data, size_t size) {
        // setg() takes only non-const pointers; nothing here writes through them.
        char* p = const_cast<char*>(data);
        setg(p, p, p + size);
    }
    size_t position() const { return static_cast<size_t>(gptr() - eback()); }

  protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        char* base = dir == std::ios_base::beg   ? eback()
                     : dir == std::ios_base::cur ? gptr()
                                                 : egptr();
        // The offset is compared with the distances to both ends before it is added, so no pointer
        // outside the bytes is formed. At position 4 of 10, a seek from the current position takes
        // -4 to 6; 6 lands on the end.
        if (off < eback() - base || off > egptr() - base) {
            return pos_type(off_type(-1));
        }
        setg(eback(), base + off, egptr());
        return pos_type(gptr() - eback());
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override {
        return seekoff(off_type(pos), std::ios_base::beg, mode);
    }
};

// An input stream over bytes held elsewhere; the bytes must outlive it.
class MemoryInStream : public std::istream {
  public:
    // The base is built before buffer_ exists, so it starts with no buffer; rdbuf() then attaches
    // the real one and clears the error state the null buffer caused.
    MemoryInStream(const char* data, size_t size) : std::istream(nullptr), buffer_(data, size) {
        rdbuf(&buffer_);
    }
    // Bytes consumed so far.
    size_t position() const { return buffer_.position(); }

  private:
    MemoryBuffer buffer_;
};

// An output stream that appends to a string.
class StringOutStream : public std::ostream {
  public:
    explicit StringOutStream(std::string& text) : std::ostream(nullptr), buffer_(text) {
        rdbuf(&buffer_);
    }

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(std::string& text) : text_(text) {}

      protected:
        std::streamsize xsputn(const char* data, std::streamsize count) override {
            text_.append(data, static_cast<size_t>(count));
            return count;
        }
        // No put area is ever set, so single characters arrive here. not_eof() keeps a call with
        // eof from being reported as a failure.
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                text_.push_back(traits_type::to_char_type(c));
            }
            return traits_type::not_eof(c);
        }

      private:
        std::string& text_;
    };
    Buffer buffer_;
};
