// The prop-service contract is a binary one with a separately built
// component: each method must sit in its agreed vtable slot. Calls through
// the raw slots reach the method of that name.
#include <gtest/gtest.h>

#include <string>

#include "gamewnd/props/PropTypes.h"

namespace {

// Records the name of the last method called.
class CSlotService : public IPropService, public IPropView {
 public:
  // Keeps its value until the next recorded call, so a check proves something only when the
  // expected name differs from the one before it.
  std::string last;
  // One override fills the entry in both bases, since each interface inherits its own IUnknown.
  // The objects here live on the stack, so AddRef and Release count nothing and never delete.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // These four, with the three IUnknown methods, take indexes 0 to 6 of the service's table. They
  // do not record a name, so an index that is too low leaves the previous name in place and the
  // check fails.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Create(HWND, LONG, LONG, LONG, LONG, HWND) override { return Hit("Create"); }
  HRESULT STDMETHODCALLTYPE Move(LONG, LONG, LONG, LONG) override { return Hit("Move"); }
  HRESULT STDMETHODCALLTYPE OnGameMessage(const void*) override { return Hit("OnGameMessage"); }
  HRESULT STDMETHODCALLTYPE Initialize(LONG, BSTR, LONG) override { return Hit("Initialize"); }
  HRESULT STDMETHODCALLTYPE RefreshLayout() override { return Hit("RefreshLayout"); }
  HRESULT STDMETHODCALLTYPE SetPropState(LONG, LONG) override { return Hit("SetPropState"); }
  HRESULT STDMETHODCALLTYPE CommitLayout() override { return Hit("CommitLayout"); }
  HRESULT STDMETHODCALLTYPE Reserved8() override { return Hit("Reserved8"); }
  HRESULT STDMETHODCALLTYPE PlayEffect(LONG, HWND, LONG, LONG, LONG, LONG, LONG*) override {
    return Hit("PlayEffect");
  }
  HRESULT STDMETHODCALLTYPE SetPosition(LONG, LONG, LONG, LONG) override { return Hit("SetPosition"); }
  HRESULT STDMETHODCALLTYPE Reserved11() override { return Hit("Reserved11"); }
  HRESULT STDMETHODCALLTYPE EndUse(LONG, LONG) override { return Hit("EndUse"); }
  HRESULT STDMETHODCALLTYPE SetOption(LONG) override { return Hit("SetOption"); }
  HRESULT STDMETHODCALLTYPE GetPropText(LONG, LONG, char*, LONG) override { return Hit("GetPropText"); }
  HRESULT STDMETHODCALLTYPE Reserved15() override { return Hit("Reserved15"); }
  HRESULT STDMETHODCALLTYPE SetViewMode(LONG) override { return Hit("SetViewMode"); }
  HRESULT STDMETHODCALLTYPE Draw(HDC) override { return Hit("Draw"); }
  HRESULT STDMETHODCALLTYPE AddValue(LONG) override { return Hit("AddValue"); }

 private:
  // Each recording method passes its own name as a literal, so the text shows which body ran,
  // whichever table entry led there.
  HRESULT Hit(const char* name) {
    last = name;
    return S_OK;
  }
};

// Reads the table pointer from the first word of the object and casts the entry at a zero-based
// index. The static type of the pointer decides which base's table is read, so pass an interface
// pointer, not the CSlotService itself. Nothing checks F against the real method: the caller must
// spell out the exact signature.
template <class F, class I>
F Slot(I* object, int index) {
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<F>(table[index]);
}

TEST(PropTypes, ServiceMethodsSitInTheirSlots) {
  CSlotService s;
  IPropService* p = &s;
  // A raw entry takes the object as an explicit first argument. Calling convention and argument
  // list must match the method, because under 32-bit stdcall the callee removes the arguments and
  // a mismatch would upset the stack.
  typedef HRESULT(STDMETHODCALLTYPE * Fn0)(IPropService*);
  typedef HRESULT(STDMETHODCALLTYPE * Fn1)(IPropService*, LONG);
  typedef HRESULT(STDMETHODCALLTYPE * Fn2)(IPropService*, LONG, LONG);
  typedef HRESULT(STDMETHODCALLTYPE * Fn4)(IPropService*, LONG, LONG, LONG, LONG);
  LONG out = 0;
  char text[8];
  struct Case {
    // Counted from 1 after IDispatch, unlike the offsets from base used in the single calls: slot
    // 5 is index 7 + 5 - 1 = 11.
    int slot;
    const char* name;
  };
  // IDispatch's seven come first.
  const int base = 7;
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropService*, HWND, LONG, LONG, LONG, LONG, HWND)>(p, base + 0)(p, nullptr, 0, 0,
                                                                                              0, 0, nullptr);
  EXPECT_EQ("Create", s.last);
  Slot<Fn4>(p, base + 1)(p, 1, 2, 3, 4);
  EXPECT_EQ("Move", s.last);
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropService*, const void*)>(p, base + 2)(p, nullptr);
  EXPECT_EQ("OnGameMessage", s.last);
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropService*, LONG, BSTR, LONG)>(p, base + 3)(p, 22032, nullptr, 0);
  EXPECT_EQ("Initialize", s.last);
  const Case plain[] = {{5, "RefreshLayout"}, {7, "CommitLayout"}, {8, "Reserved8"},
                        {11, "Reserved11"},   {15, "Reserved15"}};
  for (const Case& c : plain) {
    Slot<Fn0>(p, base + c.slot - 1)(p);
    EXPECT_EQ(c.name, s.last) << "slot " << c.slot;
  }
  const Case one[] = {{13, "SetOption"}, {16, "SetViewMode"}};
  for (const Case& c : one) {
    // Slot 13 is index 19 and slot 16 is index 22.
    Slot<Fn1>(p, base + c.slot - 1)(p, 5);
    EXPECT_EQ(c.name, s.last) << "slot " << c.slot;
  }
  const Case two[] = {{6, "SetPropState"}, {12, "EndUse"}};
  for (const Case& c : two) {
    Slot<Fn2>(p, base + c.slot - 1)(p, 11000, 1);
    EXPECT_EQ(c.name, s.last) << "slot " << c.slot;
  }
  // Offset 8 is the ninth method after IDispatch, between Reserved8 at offset 7 and SetPosition at
  // offset 9.
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropService*, LONG, HWND, LONG, LONG, LONG, LONG, LONG*)>(p, base + 8)(
      p, 11004, nullptr, 1, 2, 3, 4, &out);
  EXPECT_EQ("PlayEffect", s.last);
  Slot<Fn4>(p, base + 9)(p, 0, 10, 20, 0);
  EXPECT_EQ("SetPosition", s.last);
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropService*, LONG, LONG, char*, LONG)>(p, base + 13)(p, 5, 11004, text,
                                                                                         sizeof text);
  EXPECT_EQ("GetPropText", s.last);
}

TEST(PropTypes, ViewMethodsFollowIUnknown) {
  CSlotService s;
  // The conversion moves the pointer to the second base, which has a table of its own. Calls
  // through it still reach the same object, so the names land in the same string.
  IPropView* v = &s;
  // IUnknown takes indexes 0 to 2, so the first view method is at 3; there is no IDispatch in
  // between.
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropView*, HDC)>(v, 3)(v, nullptr);
  EXPECT_EQ("Draw", s.last);
  Slot<HRESULT(STDMETHODCALLTYPE*)(IPropView*, LONG)>(v, 4)(v, 7);
  EXPECT_EQ("AddValue", s.last);
}

TEST(PropTypes, IdsAreDistinct) {
  const GUID* ids[] = {&CLSID_PropService, &CLSID_AnimPlayer, &IID_IPropService,
                       &IID_IPropView,     &IID_IAnimPlayer,  &DIID_PROP_EVENTS};
  // Compares each pair once, 15 in all. The bound 6 is written by hand and must follow the length
  // of the array.
  for (size_t i = 0; i < 6; ++i)
    for (size_t k = i + 1; k < 6; ++k) EXPECT_FALSE(IsEqualGUID(*ids[i], *ids[k])) << i << " " << k;
}

}  // namespace
