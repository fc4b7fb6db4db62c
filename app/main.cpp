/*
 * Parses the command line, stopping with the parser's exit code if it returns one, then either
 * lists the registered types or runs the app.
 */
#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/TypeList.h"
#include "app/types/AllTypes.h"
#include "engine/core/data/Registry.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;
  if (options.listTypes) {
    auto& registry = engine::Registry::Get();
    app::RegisterAllTypes(registry);
    app::PrintTypeList(registry, std::cout);
    return 0;
  }
  return app::Run(options);
}
