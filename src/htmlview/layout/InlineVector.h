#pragma once
// TInlineVector: a vector of plain values that holds its first one in place and allocates only
// for more. A text section keeps its lines, its characters' advances and its source runs in
// these: most sections have one line, and a section holding only a line break has one character
// and one run, so a page of many such sections makes no allocation for them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace htmlview {

template <class T>
class TInlineVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);

public:
  TInlineVector() : FInline() {}
  ~TInlineVector() {
    if (OnHeap()) delete[] FHeap;
  }
  TInlineVector(const TInlineVector&) = delete;
  TInlineVector& operator=(const TInlineVector&) = delete;

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T* data() { return OnHeap() ? FHeap : &FInline; }
  const T* data() const { return OnHeap() ? FHeap : &FInline; }
  T* begin() { return data(); }
  T* end() { return data() + FSize; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + FSize; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  const T& at(size_t i) const {
    if (i >= FSize) throw std::out_of_range("TInlineVector::at");
    return data()[i];
  }
  T& back() { return data()[FSize - 1]; }
  const T& back() const { return data()[FSize - 1]; }

  // Keeps the room it has.
  void clear() { FSize = 0; }
  void push_back(const T& value) {
    if (FSize == FCapacity) Grow(FSize + 1);
    data()[FSize++] = value;
  }
  void assign(size_t count, const T& value) {
    if (count > FCapacity) Grow(count);
    std::fill(data(), data() + count, value);
    FSize = static_cast<uint32_t>(count);
  }

private:
  void Grow(size_t needed) {
    if (needed > UINT32_MAX) throw std::length_error("TInlineVector");
    const size_t capacity = std::min<size_t>(std::max<size_t>(needed, size_t{FCapacity} * 2), UINT32_MAX);
    T* heap = new T[capacity];
    std::memcpy(heap, data(), FSize * sizeof(T));
    if (OnHeap()) delete[] FHeap;
    FHeap = heap;
    FCapacity = static_cast<uint32_t>(capacity);
  }
  // The one value in place shares its room with the pointer to the values on the heap.
  bool OnHeap() const { return FCapacity > 1; }

  union {
    T FInline;
    T* FHeap;
  };
  uint32_t FSize = 0;
  uint32_t FCapacity = 1;
};

}  // namespace htmlview
