// Collection templates: CArray (a growable array), CList (a doubly linked
// list walked by POSITION) and CMap (a chained hash table). Elements are
// copied by assignment; indexes outside an array are checked and ignored
// (reads answer a default element) rather than reaching outside the storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/afxobj.h"
#include "framework/afxstr.h"

// An opaque place in a list or map.
struct __POSITION {};
// List and map nodes derive from __POSITION, so a position is the address of a node, and the
// containers cast it back. It must not be used once that node is removed.
typedef __POSITION* POSITION;
// Stands for a map walk that has not reached its first entry. It is not the address of a node and
// must not be dereferenced.
#define BEFORE_START_POSITION ((POSITION)-1L)

// Keeps its elements in a std::vector, so references and GetData pointers become invalid when the
// storage grows. Copying whole arrays is done with Copy or Append.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() : m_nGrowBy(-1) {}
  ~CArray() override {}

  INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
  INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }
  // nGrowBy is how many elements the storage grows by when it must (-1:
  // unchanged); the array keeps at least that much room.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize < 0) nNewSize = 0;
    // Reserving first lets m_nGrowBy decide the step instead of the vector's own growth. New
    // elements get default values (0 for numbers); shrinking keeps the storage until FreeExtra.
    Reserve((size_t)nNewSize);
    m_data.resize((size_t)nNewSize);
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  TYPE GetAt(INT_PTR nIndex) const { return Valid(nIndex) ? m_data[(size_t)nIndex] : TYPE(); }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
    if (Valid(nIndex)) m_data[(size_t)nIndex] = newElement;
  }
  // For an index outside the array the reference leads to a spare element: a write to it does not
  // reach the array and is wiped at the next such access.
  TYPE& ElementAt(INT_PTR nIndex) { return Valid(nIndex) ? m_data[(size_t)nIndex] : Spare(); }
  const TYPE& ElementAt(INT_PTR nIndex) const { return Valid(nIndex) ? m_data[(size_t)nIndex] : Spare(); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  const TYPE* GetData() const { return m_data.empty() ? NULL : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? NULL : m_data.data(); }

  // Grows the array as needed so that nIndex exists.
  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    // Negative indexes are ignored. Setting index 5 in an array of 2 first makes it 6 long, with
    // default values at 2 to 4.
    if (nIndex < 0) return;
    if ((size_t)nIndex >= m_data.size()) SetSize(nIndex + 1);
    m_data[(size_t)nIndex] = newElement;
  }
  INT_PTR Add(ARG_TYPE newElement) {
    Reserve(m_data.size() + 1);
    m_data.push_back(newElement);
    return (INT_PTR)m_data.size() - 1;
  }
  // Answers the index of the first appended element, which is the old size. Appending an array to
  // itself needs the copy, because a vector must not insert a range of its own elements.
  INT_PTR Append(const CArray& src) {
    INT_PTR old = GetSize();
    if (&src == this) {
      std::vector<TYPE> copy(src.m_data);
      m_data.insert(m_data.end(), copy.begin(), copy.end());
    } else {
      m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    }
    return old;
  }
  void Copy(const CArray& src) {
    if (&src != this) m_data = src.m_data;
  }
  // nIndex may be the size (appending); beyond it the array grows first.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount <= 0) return;
    // Inserting at 5 into an array of 2 fills 2 to 4 with default values, then puts the new
    // element at 5.
    if ((size_t)nIndex > m_data.size()) SetSize(nIndex);
    TYPE value = newElement;  // newElement may be an element of this array
    Reserve(m_data.size() + (size_t)nCount);
    m_data.insert(m_data.begin() + nIndex, (size_t)nCount, value);
  }
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    if (!Valid(nIndex) || nCount <= 0) return;
    // The end is cut to the size: with 5 elements, RemoveAt(3, 10) computes 13, lowers it to 5 and
    // removes elements 3 and 4.
    size_t last = (size_t)nIndex + (size_t)nCount;
    if (last > m_data.size()) last = m_data.size();
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + (ptrdiff_t)last);
  }

 private:
  CArray(const CArray&) = delete;
  void operator=(const CArray&) = delete;
  bool Valid(INT_PTR nIndex) const { return nIndex >= 0 && (size_t)nIndex < m_data.size(); }
  void Reserve(size_t n) {
    if (n <= m_data.capacity()) return;
    // Without a positive m_nGrowBy the step is an eighth of the size but at least 4. A full array
    // of 100 asks for 112 places when one more is needed, a full array of 10 for 14.
    size_t grow = m_nGrowBy > 0 ? (size_t)m_nGrowBy : (m_data.size() / 8 < 4 ? 4 : m_data.size() / 8);
    size_t want = m_data.capacity() + grow;
    m_data.reserve(want > n ? want : n);
  }
  static TYPE& Spare() {
    // One per thread, so threads do not write to the same object; resetting it hides what an
    // earlier caller stored there.
    static thread_local TYPE spare;
    spare = TYPE();
    return spare;
  }

  std::vector<TYPE> m_data;
  INT_PTR m_nGrowBy;
};

// Each element lives in a node of its own, so positions and references survive inserting and
// removing other elements. m_head and m_tail are both NULL exactly when the list is empty.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct Node : __POSITION {
    Node* prev;
    Node* next;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) : m_head(NULL), m_tail(NULL), m_count(0) { (void)nBlockSize; }
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_count; }
  INT_PTR GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  // The list must not be empty for the head and tail accessors, nor for RemoveHead and RemoveTail.
  TYPE& GetHead() { return m_head->data; }
  const TYPE& GetHead() const { return m_head->data; }
  TYPE& GetTail() { return m_tail->data; }
  const TYPE& GetTail() const { return m_tail->data; }
  POSITION GetHeadPosition() const { return m_head; }
  POSITION GetTailPosition() const { return m_tail; }

  POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(m_head, newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(m_tail, newElement); }
  TYPE RemoveHead() {
    // The value is copied out first because RemoveAt deletes the node that holds it.
    TYPE value = m_head->data;
    RemoveAt(m_head);
    return value;
  }
  TYPE RemoveTail() {
    TYPE value = m_tail->data;
    RemoveAt(m_tail);
    return value;
  }
  void RemoveAll() {
    for (Node* n = m_head; n;) {
      Node* next = n->next;
      delete n;
      n = next;
    }
    m_head = m_tail = NULL;
    m_count = 0;
  }

  // Answers the element at rPosition and moves rPosition on (NULL past the end).
  TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
  const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
  TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
  const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }
  TYPE& GetAt(POSITION position) { return N(position)->data; }
  const TYPE& GetAt(POSITION position) const { return N(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { N(pos)->data = newElement; }
  // A node without a neighbour on one side is the head or the tail, so that end pointer is moved
  // instead of a link. NULL is ignored.
  void RemoveAt(POSITION position) {
    Node* n = N(position);
    if (!n) return;
    (n->prev ? n->prev->next : m_head) = n->next;
    (n->next ? n->next->prev : m_tail) = n->prev;
    delete n;
    --m_count;
  }
  // A NULL position inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    Node* at = position ? N(position) : m_head;
    return Link(at ? at->prev : NULL, at, newElement);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    Node* at = position ? N(position) : m_tail;
    return Link(at, at ? at->next : NULL, newElement);
  }
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const {
    // The search begins behind startAfter, so passing the last result finds the next equal
    // element.
    Node* n = startAfter ? N(startAfter)->next : m_head;
    for (; n; n = n->next)
      if (n->data == searchValue) return n;
    return NULL;
  }
  // Walks from the head, so the cost grows with nIndex.
  POSITION FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_count) return NULL;
    Node* n = m_head;
    while (nIndex-- > 0) n = n->next;
    return n;
  }

 private:
  CList(const CList&) = delete;
  void operator=(const CList&) = delete;
  static Node* N(POSITION p) { return static_cast<Node*>(p); }
  // Moves p on before the element is used, so a loop can remember the old position, call GetNext
  // and then remove that element without losing its place. p must not be NULL.
  static Node* Step(POSITION& p, bool forward) {
    Node* n = N(p);
    p = forward ? n->next : n->prev;
    return n;
  }
  // prev and next must be neighbours, or NULL at an end. The node is built before a link or the
  // count changes, so a failing allocation or element copy leaves the list as it was.
  Node* Link(Node* prev, Node* next, ARG_TYPE newElement) {
    Node* n = new Node{{}, prev, next, newElement};
    (prev ? prev->next : m_head) = n;
    (next ? next->prev : m_tail) = n;
    ++m_count;
    return n;
  }

  Node* m_head;
  Node* m_tail;
  INT_PTR m_count;
};

// Hash values of map keys: integers and pointers by their value, strings by
// their bytes.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  // Dropping the low 4 bits sends the keys 0 to 15 to hash 0 and 0x20 to 2. Keys that share a hash
  // are still told apart by comparing them.
  return (UINT)(((uintptr_t)key) >> 4);
}
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  // Each step is hash * 33 + byte, wrapping on overflow: "ab" gives 97 * 33 + 98 = 3299, which is
  // bucket 1 of 17. The unsigned cast keeps bytes above 127 positive; NULL hashes like an empty
  // text.
  UINT nHash = 0;
  if (key)
    while (*key) nHash = (nHash << 5) + nHash + (unsigned char)*key++;
  return nHash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  return HashKey<LPCSTR>((LPCSTR)key);
}
template <>
inline UINT HashKey<CString>(CString key) {
  return HashKey<LPCSTR>((LPCSTR)key);
}

// A table of buckets, each the head of a chain of entries. It does not grow by itself, so a map
// for many entries wants InitHashTable to keep the chains short. Keys that are equal under == must
// give the same HashKey<ARG_KEY>, or a search looks in the wrong bucket.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
  struct Assoc : __POSITION {
    Assoc* next;
    // The full hash is kept so that InitHashTable can move entries and GetNextAssoc can find their
    // bucket without hashing the key again.
    UINT hash;
    KEY key;
    VALUE value;
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) : m_count(0) {
    (void)nBlockSize;
    m_table.assign(17, (Assoc*)NULL);
  }
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_count; }
  INT_PTR GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }
  UINT GetHashTableSize() const { return (UINT)m_table.size(); }
  // Sets the number of buckets; existing entries are kept.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    (void)bAllocNow;
    // The bucket count is a divisor, so it must not be 0.
    if (hashSize == 0) hashSize = 1;
    // The new table is allocated before an entry is touched. Entries are then relinked, not
    // copied: hash 40 moves from bucket 6 of 17 to bucket 40 of 100. Their order changes, so a
    // walk under way may skip or repeat entries.
    std::vector<Assoc*> table(hashSize, (Assoc*)NULL);
    for (Assoc* head : m_table) {
      for (Assoc* a = head; a;) {
        Assoc* next = a->next;
        a->next = table[a->hash % hashSize];
        table[a->hash % hashSize] = a;
        a = next;
      }
    }
    m_table.swap(table);
  }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const Assoc* a = Find(key);
    // rValue keeps its old content when the key is missing.
    if (!a) return FALSE;
    rValue = a->value;
    return TRUE;
  }
  // The value of key, added with a default value when missing.
  VALUE& operator[](ARG_KEY key) {
    // Reading a missing key adds it, so Lookup is the way to test for one. The reference stays
    // valid until that entry is removed, also when buckets are changed.
    if (Assoc* a = Find(key)) return a->value;
    UINT hash = HashKey<ARG_KEY>(key);
    Assoc* a = new Assoc{{}, m_table[hash % m_table.size()], hash, key, VALUE()};
    m_table[hash % m_table.size()] = a;
    ++m_count;
    return a->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key) {
    UINT hash = HashKey<ARG_KEY>(key);
    // link is the address of the pointer that leads to the entry, so the first entry of a chain
    // and a later one are unlinked in the same way.
    for (Assoc** link = &m_table[hash % m_table.size()]; *link; link = &(*link)->next) {
      if ((*link)->key == key) {
        Assoc* gone = *link;
        *link = gone->next;
        delete gone;
        --m_count;
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    for (Assoc*& head : m_table) {
      for (Assoc* a = head; a;) {
        Assoc* next = a->next;
        delete a;
        a = next;
      }
      head = NULL;
    }
    m_count = 0;
  }

  POSITION GetStartPosition() const { return m_count ? BEFORE_START_POSITION : NULL; }
  // Answers the entry at rNextPosition and moves it on (NULL after the last).
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    // A NULL position leaves rKey and rValue unchanged.
    const Assoc* a = static_cast<const Assoc*>(rNextPosition);
    if (rNextPosition == BEFORE_START_POSITION) a = NextFrom(0);
    if (!a) {
      rNextPosition = NULL;
      return;
    }
    rKey = a->key;
    rValue = a->value;
    // The next entry is found before returning, so the caller may remove the entry just received
    // but not the following one. At the end of the chain in bucket 6 the search goes on at bucket
    // 7.
    const Assoc* next = a->next ? a->next : NextFrom(a->hash % m_table.size() + 1);
    rNextPosition = (POSITION) const_cast<Assoc*>(next);
  }

 private:
  CMap(const CMap&) = delete;
  void operator=(const CMap&) = delete;
  Assoc* Find(ARG_KEY key) const {
    UINT hash = HashKey<ARG_KEY>(key);
    for (Assoc* a = m_table[hash % m_table.size()]; a; a = a->next)
      if (a->key == key) return a;
    return NULL;
  }
  // bucket may equal the table size, which is the case after the last bucket and answers NULL.
  const Assoc* NextFrom(size_t bucket) const {
    for (; bucket < m_table.size(); ++bucket)
      if (m_table[bucket]) return m_table[bucket];
    return NULL;
  }

  std::vector<Assoc*> m_table;
  INT_PTR m_count;
};
