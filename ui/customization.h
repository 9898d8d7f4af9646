#pragma once
// The UI customization asset that travels with the platform UI scene (the onboarding's
// pictures). Its fields come with the UI framework; the manager already hands it out.

namespace Quinterra {

class Customization {};

}  // namespace Quinterra
