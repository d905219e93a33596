#pragma once
// The script driver's view of the online side: the `online` and `specialPacks` state keys,
// and `wait S` (frames at the pace of real time).
namespace brenvik {
class ScriptDriver;
void RegisterOnlineCommands(ScriptDriver& driver);
}  // namespace brenvik
