#pragma once
// The script driver's view of the online side: the `online` and `specialPacks` state keys.
namespace brenvik {
class ScriptDriver;
void RegisterOnlineCommands(ScriptDriver& driver);
}  // namespace brenvik
