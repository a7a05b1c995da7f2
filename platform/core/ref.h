#pragma once
// Checked weak handles. Scene objects and components derive from Tracked; a Ref<T> to one of
// them reads as empty from the moment the target is destroyed, even before its memory is freed.

#include <memory>
#include <stdexcept>
#include <string>

namespace plat {

class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Tracked {
 public:
  Tracked() : token_(std::make_shared<char>(0)) {}
  // A copy is a new object with its own lifetime.
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;

  bool alive() const { return token_ != nullptr; }

 protected:
  // After this every Ref to the object reads as empty.
  void markDestroyed() { token_.reset(); }

 private:
  template <class>
  friend class Ref;
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  using element_type = T;  // lets field declarations recognise component references

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) token_ = static_cast<const Tracked*>(target)->token_;
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_.expired() ? nullptr : target_; }
  explicit operator bool() const { return !token_.expired(); }
  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& checked() const {
    T* t = get();
    if (!t) throw MissingReference("reference to a destroyed or unset object");
    return *t;
  }
  T* target_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace plat
