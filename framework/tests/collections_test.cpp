// Arrays, lists and maps: growth, insertion and removal at the edges,
// out-of-range indexes, walking by POSITION and hashing of string keys.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/afxcoll.h"

namespace {
// Copies an array into a vector through GetSize and operator[], so that one expectation compares
// both size and content.
template <class A>
std::vector<DWORD> Items(const A& a) {
  std::vector<DWORD> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}
}  // namespace

TEST(CollectionsTest, ArraysGrowInsertAndRemove) {
  CDWordArray a;
  // Size 0 with a growth step of 10: the array is still empty, so the first Add answers index 0.
  a.SetSize(0, 10);
  EXPECT_EQ(0, a.Add(5));
  a.Add(7);
  a.InsertAt(1, 6);
  // Inserts the value 1 twice: 5, 6, 7 becomes 1, 1, 5, 6, 7.
  a.InsertAt(0, 1, 2);
  a.InsertAt(a.GetSize(), 9);  // at the end
  EXPECT_EQ((std::vector<DWORD>{1, 1, 5, 6, 7, 9}), Items(a));
  a.RemoveAt(0, 2);
  // Four elements are left, 5, 6, 7, 9, so just the 9 at index 3 goes.
  a.RemoveAt(3, 99);  // clamped to the end
  EXPECT_EQ((std::vector<DWORD>{5, 6, 7}), Items(a));
  // Grows the size from 3 to 6; the skipped indexes 3 and 4 must read as zero.
  a.SetAtGrow(5, 4);
  EXPECT_EQ((std::vector<DWORD>{5, 6, 7, 0, 0, 4}), Items(a));
  EXPECT_EQ(5, a.GetUpperBound());
  // The value comes from storage that the insertion shifts, yet the 7 must arrive intact.
  a.InsertAt(0, a[2]);  // an element of the array itself
  EXPECT_EQ(7u, a[0]);

  // Outside the array nothing is read or written.
  EXPECT_EQ(0u, a.GetAt(-1));
  EXPECT_EQ(0u, a.GetAt(100));
  a.SetAt(100, 1);
  a[100] = 3;
  a.RemoveAt(-1);
  EXPECT_EQ(7, a.GetSize());

  CDWordArray b;
  b.Copy(a);
  // Appending an array to itself must double it from 7 to 14, not chase its own growing end.
  b.Append(b);
  EXPECT_EQ(14, b.GetSize());
  b.SetSize(2);
  EXPECT_EQ((std::vector<DWORD>{7, 5}), Items(b));
  b.RemoveAll();
  EXPECT_TRUE(b.IsEmpty());

  CStringArray s;
  s.Add("one");
  s.Add(CString("two"));
  EXPECT_EQ("two", std::string(s[1]));
  CPtrArray p;
  int x = 0;
  p.Add(&x);
  EXPECT_EQ(&x, p[0]);
}

TEST(CollectionsTest, ListsWalkByPosition) {
  CList<int, int> list;
  list.AddTail(2);
  list.AddTail(3);
  list.AddHead(1);
  // This position must stay valid while neighbours are inserted on both sides of it.
  POSITION three = list.Find(3);
  list.InsertBefore(three, 25);
  list.InsertAfter(three, 4);
  std::vector<int> forward, backward;
  for (POSITION pos = list.GetHeadPosition(); pos;) forward.push_back(list.GetNext(pos));
  for (POSITION pos = list.GetTailPosition(); pos;) backward.push_back(list.GetPrev(pos));
  EXPECT_EQ((std::vector<int>{1, 2, 25, 3, 4}), forward);
  EXPECT_EQ((std::vector<int>{4, 3, 25, 2, 1}), backward);
  EXPECT_EQ(25, list.GetAt(list.FindIndex(2)));
  // Five elements have the indexes 0 to 4, so 5 is already past the end.
  EXPECT_EQ(NULL, list.FindIndex(5));
  EXPECT_EQ(NULL, list.Find(99));
  list.RemoveAt(list.Find(25));
  EXPECT_EQ(1, list.RemoveHead());
  EXPECT_EQ(4, list.RemoveTail());
  EXPECT_EQ(2, list.GetCount());
  EXPECT_EQ(2, list.GetHead());
  EXPECT_EQ(3, list.GetTail());
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(NULL, list.GetHeadPosition());
  EXPECT_EQ(NULL, list.GetTailPosition());
  list.InsertAfter(NULL, 8);  // into an empty list
  EXPECT_EQ(8, list.GetHead());

  CStringList names;
  names.AddTail("a");
  names.AddTail("b");
  EXPECT_NE(nullptr, names.Find("b"));
}

TEST(CollectionsTest, MapsLookUpAddRemoveAndVisitEveryEntry) {
  CMap<CString, LPCSTR, int, int> map;
  // A hundred keys in 17 buckets force several entries to share a bucket, so lookup and removal
  // have to work along a chain.
  map.InitHashTable(17);
  EXPECT_EQ(17u, map.GetHashTableSize());
  std::map<std::string, int> want;
  for (int i = 0; i < 100; ++i) {
    CString key;
    key.Format("key%d", i);
    map.SetAt(key, i);
    want[std::string(key)] = i;
  }
  // The key exists, so its value is replaced and the count stays at 100.
  map["key7"] = 70;
  want["key7"] = 70;
  EXPECT_EQ(100, map.GetCount());
  int value = -1;
  EXPECT_TRUE(map.Lookup("key42", value));
  EXPECT_EQ(42, value);
  EXPECT_FALSE(map.Lookup("missing", value));
  EXPECT_TRUE(map.RemoveKey("key3"));
  EXPECT_FALSE(map.RemoveKey("key3"));
  want.erase("key3");
  map.InitHashTable(5);  // rehashing keeps the entries

  std::map<std::string, int> got;
  CString key;
  // The walk may visit the entries in whatever order the buckets give; both std::map objects sort
  // by key, so the comparison does not depend on it.
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    got[std::string(key)] = value;
  }
  EXPECT_EQ(want, got);

  map.RemoveAll();
  EXPECT_EQ(NULL, map.GetStartPosition());

  CMapWordToPtr words;
  int x = 0;
  // The key is new: operator[] adds an entry and yields a reference to assign through.
  words[12] = &x;
  void* p = NULL;
  EXPECT_TRUE(words.Lookup(12, p));
  EXPECT_EQ(&x, p);
}
