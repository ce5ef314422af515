#pragma once

// Reference-counted base for objects shared between their owner and work in flight (an HTTP
// call, a dialog). A new object holds one reference; release() deletes it at zero. Objects
// held by value never drop to zero: their owner keeps the first reference.
class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        if (--refCount_ == 0) {
            delete this;
        }
    }
    int getReferenceCount() const { return refCount_; }

  private:
    int refCount_ = 1;
};
