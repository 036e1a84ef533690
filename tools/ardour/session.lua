-- Makes an Ardour session for the Ardour check (tools/checks/50-ardour.sh), run by ardour7-lua:
-- a stereo track whose first plug-in is Ardour's own sine generator (1 kHz at -12 dB, the same
-- samples in every session), then Morvane in the given format with the given settings, and a
-- range of eight seconds (two bars and more at Ardour's 120 bpm in 4/4) that the check turns into
-- the session range before exporting.
--
--   ardour7-lua session.lua DIR NAME FORMAT [SETTING...]
--
-- FORMAT is lv2, vst3 or none (the sine alone, the reference). A SETTING is NAME=INDEX/LAST for a
-- parameter named NAME: the LV2 build takes the value in its own units (INDEX), the VST3 one in
-- the host's 0..1 (INDEX / LAST). NAME@SECONDS=INDEX/LAST writes the value as automation from that
-- time on instead, which Ardour plays back while it exports.
local dir, name, format = arg[1], arg[2], arg[3]
local seconds = 8
local rate = 48000

local settings = {}
for i = 4, #arg do
  local label, index, last = string.match (arg[i], "^(.+)=(%d+)/(%d+)$")
  assert (label, "a setting is NAME=INDEX/LAST: " .. arg[i])
  local name, at = string.match (label, "^(.+)@([%d.]+)$")
  settings[name or label] = { index = tonumber (index), last = tonumber (last), at = at and tonumber (at) }
end

local plugins = {
  lv2 = { "https://kelbrin.example/plugins/morvane", ARDOUR.PluginType.LV2 },
  vst3 = { "Morvane", ARDOUR.PluginType.VST3 },
}

assert (AudioEngine:set_backend ("None (Dummy)", "", ""), "no dummy backend")
assert (create_session (dir, name, rate), "cannot create " .. dir)

local track = Session:new_audio_track (2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()

local sine = ARDOUR.LuaAPI.new_plugin (Session, "SinGen", ARDOUR.PluginType.Lua, "")
assert (not sine:isnil (), "no SinGen")
track:add_processor_by_index (sine, 0, nil, true)
ARDOUR.LuaAPI.set_processor_param (sine, 0, 1000)
ARDOUR.LuaAPI.set_processor_param (sine, 1, -12)

if format ~= "none" then
  local plugin = plugins[format]
  assert (plugin, "unknown format " .. format)
  local morvane = ARDOUR.LuaAPI.new_plugin (Session, plugin[1], plugin[2], "")
  assert (not morvane:isnil (), "Ardour does not know Morvane as " .. format)
  track:add_processor_by_index (morvane, 1, nil, true)

  local controls = morvane:to_automatable ()
  local set = 0
  for parameter in controls:all_automatable_params ():iter () do
    local control = controls:automation_control (parameter, false)
    local setting = settings[control:desc ().label]
    if setting then
      local value = format == "lv2" and setting.index or setting.index / setting.last
      if setting.at then
        local list = control:alist ()
        list:add (Temporal.timepos_t (0), control:get_value (), false, false)
        list:add (Temporal.timepos_t (math.floor (setting.at * rate)), value, false, false)
        control:set_automation_state (ARDOUR.AutoState.Play)
      else
        control:set_value (value, PBD.GroupControlDisposition.NoGroup)
      end
      set = set + 1
    end
  end

  local wanted = 0
  for _ in pairs (settings) do wanted = wanted + 1 end
  assert (set == wanted, string.format ("%d of %d settings found", set, wanted))
end

Session:locations ():add_range (Temporal.timepos_t (0), Temporal.timepos_t (rate * seconds))

-- The LV2 build takes its settings as patch:Set messages in the next cycles: let them arrive
-- before the state is saved.
ARDOUR.LuaAPI.usleep (500000)
Session:save_state ("", false, false, false, false, false)
