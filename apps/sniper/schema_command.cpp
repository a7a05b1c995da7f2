/*
 * Makes one instance of each registered component type and lets it report its own fields to a
 * printing visitor. The visitor writes the indent and the name, then picks the text for the kind
 * from the alternative that the field reference holds. Lists and records lead back into the same
 * code: a list describes one element on the line already begun, a record starts a visitor one
 * level deeper.
 */
#include "apps/sniper/schema_command.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/scene/fields.h"

namespace {

// "plat::Rigidbody" from the type's mangled name.
std::string typeName(std::string_view mangled) {
  int status = 0;
  std::string name(mangled);
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. On failure the
  // status is not zero and the mangled name is returned unchanged.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                               std::free);
  return status == 0 && plain ? std::string(plain.get()) : name;
}

class SchemaPrinter final : public plat::FieldVisitor {
 public:
  SchemaPrinter(std::ostream& out, int depth) : out_(out), depth_(depth) {}

  // Leaves the line open after the colon, so every overload in Kind has to reach line() to end it,
  // directly or through its element.
  void visit(std::string_view name, plat::FieldRef field) override {
    out_ << std::string(std::size_t(2 * depth_), ' ') << name << ": ";
    describe(field);
  }

 private:
  // Writes the kind and ends the line; a record's fields follow on lines of their own.
  void describe(plat::FieldRef& field) {
    // std::visit needs a matching overload for each alternative of FieldRef, so a new field kind
    // without one here does not compile.
    struct Kind {
      SchemaPrinter& p;
      void operator()(bool*) { p.line("bool"); }
      void operator()(int*) { p.line("int"); }
      void operator()(float*) { p.line("float"); }
      void operator()(double*) { p.line("double"); }
      void operator()(std::string*) { p.line("string"); }
      void operator()(plat::Vec2*) { p.line("Vec2"); }
      void operator()(plat::Vec3*) { p.line("Vec3"); }
      void operator()(plat::Quat*) { p.line("Quat"); }
      void operator()(plat::Color*) { p.line("Color"); }
      void operator()(plat::Rect*) { p.line("Rect"); }
      void operator()(plat::ObjectRefField&) { p.line("object"); }
      void operator()(plat::ComponentRefField& f) { p.line("component " + typeName(f.typeName)); }
      void operator()(plat::AssetField&) { p.line("asset"); }
      void operator()(plat::EnumField& f) {
        std::string names;
        // Names A and B give "enum A|B"; an enum without names prints plain "enum".
        for (std::string_view n : f.names) names += (names.empty() ? "" : "|") + std::string(n);
        p.line(names.empty() ? "enum" : "enum " + names);
      }
      void operator()(plat::ListField& f) {
        // The element's kind, read from one element of this throw-away instance.
        if (f.size() == 0) f.resize(1);
        // No line end here, because the element's own description writes it: "list of float", or
        // "list of record" with the record's fields below.
        p.out_ << "list of ";
        ElementPrinter element(p);
        f.element(0, element);
      }
      void operator()(plat::RecordField& f) {
        p.line("record");
        // At depth 1 a field is indented by two spaces, so the fields of its record get four.
        SchemaPrinter inner(p.out_, p.depth_ + 1);
        f.visit(inner);
      }
    };
    std::visit(Kind{*this}, field);
  }
  void line(const std::string& kind) { out_ << kind << "\n"; }

  // Describes a list's element without a name of its own.
  class ElementPrinter final : public plat::FieldVisitor {
   public:
    explicit ElementPrinter(SchemaPrinter& p) : p_(p) {}
    void visit(std::string_view, plat::FieldRef field) override { p_.describe(field); }

   private:
    SchemaPrinter& p_;
  };

  std::ostream& out_;
  int depth_;
};

}  // namespace

void printSchema(const plat::ComponentRegistry& registry, std::ostream& out) {
  for (const std::string& type : registry.names()) {
    std::unique_ptr<plat::Component> c = registry.create(type);
    out << type << "\n";
    SchemaPrinter fields(out, 1);
    c->visitFields(fields);
  }
}
