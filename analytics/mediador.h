#pragma once
// The video-ad relay between the ad service and the views that offer rewarded ads. Made with
// the platform manager; its relays come with the ad service.
namespace Quinterra {

class Mediador {};

}  // namespace Quinterra
