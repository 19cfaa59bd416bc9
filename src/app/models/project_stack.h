#pragma once
// What kind of project the assistant wrote, recognised from file names and
// from the dependencies in package.json and composer.json; the file the code
// view opens first; a title for projects without an HTML title; and the shell
// commands that run the project on the person's computer. The commands are
// only shown, never run here.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "models/enum_keys.h"

namespace tavro {

class BuildProject;

/// In the priority order of detection.
enum class ProjectStack {
  flutter,
  laravel,
  php,
  python,
  expo,
  next,
  nuxt,
  angular,
  astro,
  sveltekit,
  react,
  vue,
  svelte,
  node,
  web,
  code
};

template <>
struct EnumKeys<ProjectStack> {
  static constexpr std::array<std::pair<ProjectStack, std::string_view>, 16> table{{
      {ProjectStack::flutter, "flutter"},
      {ProjectStack::laravel, "laravel"},
      {ProjectStack::php, "php"},
      {ProjectStack::python, "python"},
      {ProjectStack::expo, "expo"},
      {ProjectStack::next, "next"},
      {ProjectStack::nuxt, "nuxt"},
      {ProjectStack::angular, "angular"},
      {ProjectStack::astro, "astro"},
      {ProjectStack::sveltekit, "sveltekit"},
      {ProjectStack::react, "react"},
      {ProjectStack::vue, "vue"},
      {ProjectStack::svelte, "svelte"},
      {ProjectStack::node, "node"},
      {ProjectStack::web, "web"},
      {ProjectStack::code, "code"},
  }};
};

/// The stack's name in the interface language (the catalog's `creationStack`).
QString stackLabel(ProjectStack stack);

ProjectStack detectStack(const BuildProject& project);
std::optional<QString> stackMainFile(const BuildProject& project);
/// The first of the top level, "frontend", "client" and "web" whose
/// "index.html" the project holds.
std::optional<QString> previewRootOf(const BuildProject& project);
/// "root/path", or the path for the top level.
QString underRoot(const QString& root, const QString& path);
/// From the README's first level-one heading, else from the package name;
/// possibly empty.
QString projectTitle(const BuildProject& project);
/// The commands that install and start the project, in order.
QStringList runCommands(const BuildProject& project);

}  // namespace tavro
