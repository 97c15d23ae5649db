#pragma once
// Run-time class information for CObject-derived classes: the class name, the schema of its
// stored form, its base, and a factory for classes that can be read back from an archive.
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  unsigned m_wSchema;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when the class has no factory.
  CObject* CreateObject() const;
  // True when this class is base or derives from it. Classes are matched by name as well as by
  // address, since each module that links this layer carries its own copy of a class record.
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                     \
 public:                                                \
  static const CRuntimeClass class##class_name;         \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNAMIC(class_name)      \
  static CObject* CreateObject();

// A class whose objects the framework makes by their run-time class (views, frames).
#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(class_name, base_name)                                        \
  CObject* class_name::CreateObject() { return new class_name; }                          \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), \
                                                       0xFFFFu, &class_name::CreateObject, \
                                                       RUNTIME_CLASS(base_name)};      \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name)                                          \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), \
                                                       0xFFFFu, nullptr,               \
                                                       RUNTIME_CLASS(base_name)};      \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                   \
  CObject* class_name::CreateObject() { return new class_name; }                          \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), \
                                                       schema, &class_name::CreateObject, \
                                                       RUNTIME_CLASS(base_name)};      \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
