// The game's ordered record lists and the rules for walking them.
//
// A walk visits front to back. Records added to a list while it is walked go
// directly behind the visited record, in the order they were added, and are
// not visited in that pass; the visited record may remove itself, after which
// the walk goes on with the one that followed it. A linked list keeps all of
// that O(1) per record and keeps references to the visited record valid while
// other records are added around it.
#pragma once

#include <cassert>
#include <cstddef>
#include <list>

template <class T>
class RecordList {
 public:
  using Iterator = typename std::list<T>::iterator;
  using ConstIterator = typename std::list<T>::const_iterator;

  // Appends, or, during a walk, inserts behind the visited record (and
  // behind anything already added during this visit).
  T& add(const T& record) {
    if (walking_) return *records_.insert(next_, record);
    records_.push_back(record);
    return records_.back();
  }
  // During a walk: insert behind the visited record and make it the very next
  // record this walk visits. Outside a walk it is a plain append.
  T& addVisitNext(const T& record) {
    if (!walking_) return add(record);
    next_ = records_.insert(next_, record);
    return *next_;
  }
  void clear() {
    assert(!walking_);
    records_.clear();
  }
  std::size_t count() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  bool walking() const { return walking_; }

  // Plain read-only or in-place iteration (drawing, saving): no adds or
  // removals while it runs.
  Iterator begin() { return records_.begin(); }
  Iterator end() { return records_.end(); }
  ConstIterator begin() const { return records_.begin(); }
  ConstIterator end() const { return records_.end(); }
  T& front() { return records_.front(); }
  T& back() { return records_.back(); }

  template <class U>
  friend class Walk;

 private:
  std::list<T> records_;
  Iterator next_{};
  bool walking_ = false;
};

// One pass over a list:
//   for (Walk<Shot> w(state.shotList); Shot* s = w.next();) {
//     ...
//     if (spent) { w.remove(); continue; }
//   }
// remove() destroys the visited record at once; the caller must not touch it
// afterwards and should end the visit.
template <class T>
class Walk {
 public:
  explicit Walk(RecordList<T>& list) : list_(list) {
    assert(!list.walking_ && "a list is never walked inside its own walk");
    list_.walking_ = true;
    list_.next_ = list_.records_.begin();
    current_ = list_.records_.end();
  }
  ~Walk() { list_.walking_ = false; }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  T* next() {
    if (list_.next_ == list_.records_.end()) {
      current_ = list_.records_.end();
      return nullptr;
    }
    current_ = list_.next_;
    ++list_.next_;
    return &*current_;
  }
  void remove() {
    assert(current_ != list_.records_.end());
    list_.records_.erase(current_);
    current_ = list_.records_.end();
  }

 private:
  RecordList<T>& list_;
  typename RecordList<T>::Iterator current_;
};
