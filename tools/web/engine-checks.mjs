// What the browser tests run in the engines beside Chromium: Chromium runs
// every check and every scenario; Firefox and WebKit the checks where
// engines differ (sounds, input, drawing, the screen, the offline copy) and a set of
// scenarios that together reach both belts, every super bottle family, the
// trigger units, the weapon, the picker's pages and keyboard play.
const SCENARIOS = [
  'belt_rabbit_tank.scn',               // the first belt and its crank
  'bottle_shake_and_open.scn',
  'menus_best_match.scn',
  'menus_picker_memory.scn',            // the picker's pages
  'menus_play_both_belts.scn',          // the second belt and its lever
  'nova_coresystem_bat.scn',
  'belt_genius_crank_counts.scn',       // super bottles: the ready button and activation part
  'super_ready_button_first.scn',
  'super_activation_part_alone.scn',
  'super_fullfull_tank_side.scn',       // a side to shake and confirm
  'super_magma_summoned.scn',           // doors and a bottle summoned inside
  'belt_surge_max_mode.scn',            // the trigger units and their maximum mode
  'unit_two_quick_taps.scn',
  'menus_unit_announcements.scn',
  'weapon_five_shots.scn',              // the weapon's two modes
  'weapon_take_up_and_put_away.scn',
  'keys_play_both_belts.scn',           // keyboard play: Tab, the arrows, Enter and Space
];

// Frames drawn in pieces against whole ones: the picture kept by the
// canvas, in a texture and by the 2D canvas painter.
const CHECKS = /^(replay |sounds decoded|screen phone|offline|without WebGL|damaged frames match whole ones (1000x600, kept by|844x390))/;

// Null for Chromium, which runs everything.
export function crossEngine(engine) {
  if (engine === 'chromium') return null;
  return { checks: CHECKS, scenarios: new Set(SCENARIOS) };
}
