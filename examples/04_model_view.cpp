// A model whose view refreshes whenever the model changes. The view connects to the model's
// notifying properties; its scoped connections end when the view goes away, so a model may
// outlive its views.

#include <iostream>
#include <string>
#include <utility>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"

using property::NotifyingGS;
using property::Property;
using property::ScopedConnection;

struct TodoModel {
    Property<std::string, NotifyingGS<std::string>> title;
    Property<int, NotifyingGS<int>> done;
    int total = 3;
};

class TodoView {
public:
    TodoView(std::string viewName, TodoModel& shown)
        : name(std::move(viewName)),
          model(shown),
          onTitle(model.title.scopedOnChange([this](const std::string&) { refresh(); })),
          onDone(model.done.scopedOnChange([this](const int&) { refresh(); })) {
        refresh();
    }

private:
    void refresh() const {
        std::cout << "[" << name << "] " << model.title << ": " << model.done << "/" << model.total
                  << " done\n";
    }

    std::string name;
    TodoModel& model;
    ScopedConnection onTitle;
    ScopedConnection onDone;
};

int main() {
    TodoModel model;
    model.title = std::string("Errands");
    {
        TodoView list("list", model);
        TodoView badge("badge", model);
        model.done = 1;
        model.title = std::string("Saturday errands");
    }
    std::cout << "views closed\n";
    model.done = 2;  // no view is told any more
    std::cout << "model: " << model.done << "/" << model.total << '\n';
}
