/*
 * Prints a guided tour of properties to standard output, one section after another, in the order
 * fixed by `run`. The sections on gets and sets, on assignment and on primitives share one `Test`,
 * the first two also one `Widget`, both passed by reference, so each starts from the values its
 * predecessor left; the other sections build their own objects. Lines open with a newline instead
 * of ending with one, which is why sections close with `emitNewline` to leave a gap.
 */
#include "demo.hpp"

#include <iostream>

namespace demo {

// Constructed during static initialisation, so it must not be called from another static
// initialiser that could run earlier.
const std::function<void()> emitNewline = [] { std::cout << "\n"; };

// Zero prints nothing, and a count of 2 ends the current line and leaves one blank line.
const std::function<void(std::size_t)> emitNewlines = [](std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::cout << "\n";
    }
};

// The message makes each default construction visible in the output, in contrast to the one
// printed for copies.
Widget::Widget() {
    std::cout << "\n  creating Widget";
}

// NOLINTNEXTLINE(bugprone-copy-constructor-init): name is copied by assignment, after the message
Widget::Widget(const Widget& other) {
    std::cout << "\n  copying Widget";
    // A hand-written copy constructor copies only what it names, so a member added to `Widget`
    // must be copied here too or it will start from its default.
    name = other.name;
}

// The pointer must be set before anyone uses the object: `standardLibraryClasses` appends through
// it at once, without a null check.
Test2::Test2() {
    // Value assignment on purpose: it goes through the getter-setter; the returned copy and the
    // temporary pointer are released at once, leaving the property the vector's only owner.
    sPtrVecOfStr = std::make_shared<std::vector<std::string>>();
}

namespace {

void stringProperties() {
    std::cout << "\n  Testing Properties";
    std::cout << "\n ====================";
    property::Property<std::string> sProp(std::string("a string"));
    std::cout << "\n  sProp = " << sProp;
    // A string member called on the property itself, with no `get`; it prints 8 for "a string".
    std::cout << "\n  sProp.size() is " << sProp.size();
    property::Property<std::string> anotherSprop(std::string("a string"));
    std::cout << "\n  anotherSprop = " << anotherSprop;
    const std::string testStr = sProp;
    std::cout << "\n  testStr = sProp is " << testStr;
    emitNewline();
}

void getsAndSets(Test& test, Widget& widget) {
    // The name is set before the widget is stored, so that `widgetProp` receives a widget already
    // called "Fred".
    widget.name.set(std::string("Fred"));
    test.widgetProp.set(widget);
    test.intProp.set(3);
    test.doubleProp.set(3.1415927);
    std::cout << "\n  widget.name = " << widget.name.get();
    // The result goes into a string of its own, which stays valid even if the `get` calls return
    // temporaries that end with this statement.
    const std::string copiedName = test.widgetProp.get().name.get();
    std::cout << "\n  test.widgetProp.name = " << copiedName;
    std::cout << "\n  test.intProp = " << test.intProp.get();
    // The stream's default precision is six significant digits, so this prints 3.14159 and the
    // doubled value 6.28319.
    std::cout << "\n  test.doubleProp = " << test.doubleProp.get();
    std::cout << "\n  2*test.doubleProp = " << 2.0 * test.doubleProp.get();
    emitNewline();
}

void assignmentAndCast(Test& test, Widget& widget) {
    std::cout << "\n  testing property operators: assignment and cast";
    std::cout << "\n -------------------------------------------------";
    // Renames only the local widget. The later line that prints `test.widgetProp.name` shows
    // whether the one stored earlier followed.
    widget.name = std::string("George");
    std::cout << "\n  widget.name is " << widget.name;
    const std::string widgName = widget.name;
    std::cout << "\n  std::string widgName = widget.name is " << widgName;
    std::cout << "\n  test.widgetProp.name is " << test.widgetProp.name;
    std::cout << "\n  test.widgetProp.name.size() is " << test.widgetProp.name.size();
    // A non-const reference cannot bind to a temporary, so this names the string held by the
    // property. The assignment through it below is that of `std::string` itself: it changes the
    // property's text without going through a getter-setter.
    std::string& testStr2 = test.widgetProp.name;
    std::cout << "\n  std::string& testStr2 = test.widgetProp.name is " << testStr2;
    testStr2 = "Charley";
    std::cout << "\n  after setting testStr2 = \"Charley\", test.widgetProp.name is "
              << test.widgetProp.name;
    emitNewline();
}

void primitiveSpecialisations(Test& test) {
    std::cout << "\n  testing Property specializations for int and double";
    std::cout << "\n -----------------------------------------------------";
    test.intProp = -2;
    // Both operands are floating point; the integer division 1 / 3 would give 0.
    test.doubleProp = 1.0 / 3.0;
    std::cout << "\n  test.intProp is " << test.intProp;
    // A plain `int` is a copy, so setting it to 4 below leaves the property at -2.
    int testInt = test.intProp;
    std::cout << "\n  int& testInt = test.intProp is " << testInt;
    testInt = 4;
    std::cout << "\n  after setting testInt = 4, test.intProp is " << test.intProp;
    std::cout << "\n  test.doubleProp is " << test.doubleProp;
    emitNewline();
}

void boxedPrimitives() {
    using property::Box;
    using property::Property;
    std::cout << "\n  testing boxed primitives - an alternative to specialization";
    std::cout << "\n -------------------------------------------------------------";
    const Box<int> bInt1(1);
    const Box<int> bInt2(2);
    // The cast selects the `int` inside the box for printing.
    std::cout << "\n  bInt1 = " << static_cast<int>(bInt1);
    std::cout << "\n  bInt2 = " << static_cast<int>(bInt2);
    // The boxes act as integers in the sum, 2 * 2 + 1 = 5, and the result is boxed again.
    const Box<int> bInt3(2 * bInt2 + bInt1);
    std::cout << "\n  2*bInt2 + bInt1 = " << static_cast<int>(bInt3);
    Property<Box<int>> bIntProp1(Box<int>(1));
    Property<Box<int>> bIntProp2(Box<int>(2));
    std::cout << "\n  bIntProp1 = " << bIntProp1;
    std::cout << "\n  bIntProp2 = " << bIntProp2;
    // Arithmetic binds tighter than `<<`, so the whole sum, 2 * 1 + 2 = 4, is computed before it
    // is printed.
    std::cout << "\n  2*bIntProp1 + bIntProp2 = " << 2 * bIntProp1 + bIntProp2;
    Property<Box<int>> bIntProp3(Box<int>(2 * bIntProp1 + bIntProp2));
    std::cout << "\n  Box<int>(2 * bIntProp1 + bIntProp2) = " << bIntProp3;
    emitNewline();
}

void standardLibraryClasses() {
    std::cout << "\n  testing standard library classes as properties";
    std::cout << "\n ------------------------------------------------";
    Test2 test2;
    const std::vector<std::string> words{"one", "two", "three"};
    test2.vos = words;
    // The arrow leads through the property to the vector the pointer owns. The elements change
    // while the stored pointer stays the same, so no value is assigned to the property.
    test2.sPtrVecOfStr->push_back("1");
    test2.sPtrVecOfStr->push_back("2");
    test2.sPtrVecOfStr->push_back("3");
    std::cout << "\n  test2.vos contains " << joinWithCommas(test2.vos);
    std::cout << "\n  test2.sPtrVecOfStr contains " << joinWithCommas(*test2.sPtrVecOfStr);
    emitNewline();
}

void revisedGetterSetter() {
    std::cout << "\n  testing property with revised GS";
    std::cout << "\n ----------------------------------";
    TR tr;
    tr.name = std::string("TR's name");
    std::cout << "\n  tr's name is " << tr.name;
    emitNewlines(2);
}

}  // namespace

void run() {
    stringProperties();
    std::cout << "\n  Testing Properties gets and sets";
    std::cout << "\n ----------------------------------";
    // Created after the heading is printed, because constructing a `Widget` writes a line of its
    // own that belongs below it.
    Test test;
    Widget widget;
    getsAndSets(test, widget);
    assignmentAndCast(test, widget);
    primitiveSpecialisations(test);
    boxedPrimitives();
    standardLibraryClasses();
    revisedGetterSetter();
}

}  // namespace demo
