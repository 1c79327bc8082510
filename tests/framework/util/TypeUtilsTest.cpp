/*
 * Tests a hand-written type registry that supports field access by name, type lookup by name and
 * queries over the class hierarchy. A small family of shapes is registered during static
 * initialization, before any test runs, and stays registered for all of them. One further type
 * lives in a module of its own that a guard object registers and unloads, which shows what lookups
 * and lists remember. The registry is shared by the whole process, so a test that adds to it must
 * also remove what it added.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "framework/util/TypeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace typeutils_test {

// An interface, an abstract class, two concrete leaves and one more level below a leaf.
struct IShape {
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};

class Shape : public IShape {
  public:
    std::string label = "shape";
    // Being a member gives this function access to the protected and private fields whose member
    // pointers it registers.
    static void Describe() {
        TypeUtils::Register<Shape>("typeutils_test.Shape", "TypeUtilsTest")
            .Implements<IShape>()
            .Field("label", &Shape::label, TypeUtils::Visibility::Public)
            .Field("sides", &Shape::sides, TypeUtils::Visibility::Protected)
            .Field("secret", &Shape::secret, TypeUtils::Visibility::Private);
    }

  protected:
    int sides = 0;

  private:
    int secret = 1;
};

// Names its base class only; the interface is reached through that base, which the later query for
// implementing types relies on.
class Square : public Shape {
  public:
    int Corners() const override { return corner; }
    static void Describe() {
        TypeUtils::Register<Square>("typeutils_test.Square", "TypeUtilsTest")
            .Base<Shape>()
            .Field("corner", &Square::corner, TypeUtils::Visibility::Protected)
            .Field("hidden", &Square::hidden, TypeUtils::Visibility::Private);
    }

  protected:
    int corner = 4;

  private:
    int hidden = 9;
};

class Circle : public Shape {
  public:
    int Corners() const override { return 0; }
};

// Registers no fields of its own, so every field found on it comes from a base one or more levels
// up.
class Tile : public Square {};

// Registered by one case only, in a module of its own that the case unloads again.
struct LateShape : IShape {
    int Corners() const override { return 3; }
};

// The initializer of this constant does the registering. Bases come before the types derived from
// them, and the expected list of implementing types follows this same order.
const bool registered = [] {
    TypeUtils::Register<IShape>("typeutils_test.IShape", "TypeUtilsTest").Interface();
    Shape::Describe();
    Square::Describe();
    TypeUtils::Register<Circle>("typeutils_test.Circle", "TypeUtilsTest").Base<Shape>();
    TypeUtils::Register<Tile>("typeutils_test.Tile", "TypeUtilsTest").Base<Square>();
    return true;
}();

// Unloads the case's own module however the case ends.
struct LateModule {
    LateModule() { TypeUtils::Register<LateShape>("late.LateShape", "TypeUtilsLate").Implements<IShape>(); }
    ~LateModule() { TypeUtils::UnregisterModule("TypeUtilsLate"); }
};

TEST(TypeUtilsTest, FieldsAreFoundOnTheActualTypeByVisibility) {
    Square square;
    // Reads go through an interface pointer, so the fields can be found only by looking up the
    // object's actual type.
    const IShape* asInterface = &square;
    EXPECT_EQ(std::any_cast<int>(TypeUtils::GetFieldProtected(asInterface, "corner")), 4);
    // Declared one level up, in the base; protected fields are found through inheritance.
    EXPECT_EQ(std::any_cast<int>(TypeUtils::GetFieldProtected(asInterface, "sides")), 0);
    EXPECT_EQ(std::any_cast<std::string>(TypeUtils::GetFieldPublic(asInterface, "label")), "shape");

    // Captures the errors logged from here on; a failed read returns an empty value and logs the
    // field name with the actual type's full name.
    platform::ScopedLogCapture log;
    // A base's private field is its own; a protected field is no public one.
    EXPECT_FALSE(TypeUtils::GetFieldProtected(asInterface, "secret").has_value());
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "TypeExtension.GetFieldProtected: Error get field (secret) of typeutils_test.Square"));
    EXPECT_FALSE(TypeUtils::GetFieldPublic(asInterface, "corner").has_value());
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "TypeExtension.GetFieldPublic: Error get field (corner) of typeutils_test.Square"));
    // The type's own private field is found.
    EXPECT_EQ(std::any_cast<int>(TypeUtils::GetFieldProtected(asInterface, "hidden")), 9);

    // The template argument is spelled out because a bare nullptr gives nothing to deduce the type
    // from.
    EXPECT_THROW(TypeUtils::GetFieldPublic<IShape>(nullptr, "label"), platform::NullReferenceException);
}

TEST(TypeUtilsTest, FieldWritesGoThroughOrDoNothing) {
    Tile tile;
    IShape* shape = &tile;
    TypeUtils::SetFieldPublic(shape, "label", std::any(std::string("tile")));
    TypeUtils::SetFieldProtected(shape, "sides", std::any(6));
    EXPECT_EQ(std::any_cast<std::string>(TypeUtils::GetFieldPublic(shape, "label")), "tile");
    EXPECT_EQ(std::any_cast<int>(TypeUtils::GetFieldProtected(shape, "sides")), 6);
    EXPECT_EQ(tile.label, "tile");

    // Unlike reads, writes to an unknown field or through a null object leave no log entry.
    platform::ScopedLogCapture log;
    TypeUtils::SetFieldProtected(shape, "missing", std::any(1));
    TypeUtils::SetFieldPublic<IShape>(nullptr, "label", std::any(std::string("x")));
    EXPECT_EQ(log->Entries().size(), 0u);  // silently
    // A known field given a value of the wrong type does throw: the field holds an int and is
    // offered a string.
    EXPECT_THROW(TypeUtils::SetFieldProtected(shape, "sides", std::any(std::string("six"))), platform::ArgumentException);
}

TEST(TypeUtilsTest, TypesByNameAreCachedOnlyWhenFound) {
    const auto* square = TypeUtils::TypeOf<Square>();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(TypeUtils::GetDepthType("typeutils_test.Square"), square);
    // The name may carry a module after a comma; the module must then match, as the next case
    // shows.
    EXPECT_EQ(TypeUtils::GetDepthType("typeutils_test.Square, TypeUtilsTest"), square);
    EXPECT_EQ(TypeUtils::GetDepthType("typeutils_test.Square, NoSuchModule"), nullptr);

    // Asked twice, so that a remembered miss from the first lookup would have its chance to show.
    EXPECT_EQ(TypeUtils::GetDepthType("late.LateShape"), nullptr);
    EXPECT_EQ(TypeUtils::GetDepthType("late.LateShape"), nullptr);
    {
        LateModule late;
        // The misses left nothing behind: the type registered since is found.
        EXPECT_EQ(TypeUtils::GetDepthType("late.LateShape"), TypeUtils::TypeOf<LateShape>());
    }
    // Unloaded with its module, cache entry included.
    EXPECT_EQ(TypeUtils::GetDepthType("late.LateShape"), nullptr);
}

TEST(TypeUtilsTest, TheDeepestBaseIsTheClassBelowTheRoot) {
    const auto* shape = TypeUtils::TypeOf<Shape>();
    EXPECT_EQ(TypeUtils::GetDeepestBaseType(TypeUtils::TypeOf<Tile>()), shape);
    EXPECT_EQ(TypeUtils::GetDeepestBaseType(TypeUtils::TypeOf<Square>()), shape);
    // A class directly below the root is its own deepest base.
    EXPECT_EQ(TypeUtils::GetDeepestBaseType(shape), shape);
    EXPECT_EQ(shape->BaseType(), TypeUtils::RootType());
}

TEST(TypeUtilsTest, ImplementingTypesAreConcreteInOrderAndFoundOnce) {
    // This first query has to come before the late module is registered, since it fixes the list.
    // The abstract base and the interface are left out.
    const auto& types = TypeUtils::GetAllTypeThatImplement<IShape>();
    std::vector<std::string> names;
    for (const auto* t : types) names.push_back(t->FullName());
    EXPECT_EQ(names, (std::vector<std::string>{"typeutils_test.Square", "typeutils_test.Circle", "typeutils_test.Tile"}));
    // The same address means the stored list is handed out again, not rebuilt.
    EXPECT_EQ(&TypeUtils::GetAllTypeThatImplement<IShape>(), &types);

    LateModule late;
    // Kept from the first look: the type registered since is not seen, by either form.
    EXPECT_EQ(TypeUtils::GetAllNamesThatImplement<IShape>(), (std::vector<std::string>{"Square", "Circle", "Tile"}));
    // A concrete class counts among its own implementers, and the names come without their
    // namespace.
    EXPECT_EQ(TypeUtils::GetAllNamesThatImplement<Square>(), (std::vector<std::string>{"Square", "Tile"}));
}

}  // namespace typeutils_test
