#pragma once
#include <cstddef>
#include <istream>
#include <streambuf>

// A stream buffer over bytes held elsewhere, without copying them.
class MemoryBuffer : public std::streambuf {
  public:
    MemoryBuffer(const char* data, size_t size) {
        char* p = const_cast<char*>(data);
        setg(p, p, p + size);
    }
    size_t position() const { return static_cast<size_t>(gptr() - eback()); }

  protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        char* base = dir == std::ios_base::beg   ? eback()
                     : dir == std::ios_base::cur ? gptr()
                                                 : egptr();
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
    MemoryInStream(const char* data, size_t size) : std::istream(nullptr), buffer_(data, size) {
        rdbuf(&buffer_);
    }
    // Bytes consumed so far.
    size_t position() const { return buffer_.position(); }

  private:
    MemoryBuffer buffer_;
};
