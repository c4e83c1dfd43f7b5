// Runtime classes (kind tests, class names, creation by class) and the
// exception macros (a caught exception is freed unless thrown on).
#include <gtest/gtest.h>

#include <cstring>

#include "framework/afxobj.h"

namespace {
// DECLARE_DYNAMIC gives the class a name and a base for IsKindOf but no way to create it, which is
// why CreateObject on it is expected to return null below.
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 public:
  int m_radius = 7;
};
// Shares only the CObject root with CCircle, so a kind test that merely checked for a common
// ancestor would wrongly accept it.
class CUnrelated : public CObject {
  DECLARE_DYNCREATE(CUnrelated)
};
IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_DYNCREATE(CUnrelated, CObject)

int g_deleted = 0;
// Counts its own destruction, so g_deleted shows exactly when an exception object is freed.
class CCountedException : public CException {
 public:
  ~CCountedException() override { ++g_deleted; }
};
}  // namespace

TEST(RuntimeClassTest, KindNameAndCreation) {
  CCircle circle;
  CObject* obj = &circle;
  EXPECT_STREQ("CCircle", obj->GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CUnrelated)));
  EXPECT_EQ((int)sizeof(CCircle), RUNTIME_CLASS(CCircle)->m_nObjectSize);

  EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());  // not creatable
  CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
  ASSERT_NE(nullptr, made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
  // 7 comes from the member initializer, so reading it back proves that the constructor ran on the
  // created object.
  EXPECT_EQ(7, static_cast<CCircle*>(made)->m_radius);
  delete made;

  EXPECT_EQ(RUNTIME_CLASS(CCircle), CRuntimeClass::FromName("CCircle"));
  EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
  EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));
}

TEST(RuntimeClassTest, CatchFreesTheExceptionUnlessThrownOn) {
  g_deleted = 0;
  bool caught = false;
  TRY { throw new CCountedException; }
  CATCH(CException, e) {
    caught = e->IsKindOf(RUNTIME_CLASS(CException));
  }
  END_CATCH
  EXPECT_TRUE(caught);
  EXPECT_EQ(1, g_deleted);

  g_deleted = 0;
  CException* outer = nullptr;
  try {
    // THROW_LAST leaves the inner block by an exception, so the same object must reach the plain
    // catch below undeleted.
    TRY { throw new CCountedException; }
    CATCH(CException, e) { THROW_LAST(); }
    END_CATCH
  } catch (CException* e) {
    outer = e;
  }
  ASSERT_NE(nullptr, outer);
  EXPECT_EQ(0, g_deleted);
  // A plain catch frees nothing, so the object now belongs to this test and the count goes from 0
  // to 1 only here.
  outer->Delete();
  EXPECT_EQ(1, g_deleted);

  char text[8];
  TRY { AfxThrowResourceException(); }
  CATCH(CResourceException, e) {
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text)));
    EXPECT_EQ(sizeof(text) - 1, std::strlen(text));  // bounded by the buffer
  }
  END_CATCH
}
