#!/bin/sh
# Run under xvfb-run: a window manager, the game in its window, then a player's click on the
# menu's start control, Space held a few times, and Alt+F4. $1 the game, $2 the run's folder
# (with script.txt); writes $2/exit with the game's exit code, or $2/step.txt when a step fails.
game=$1 dir=$2
openbox > "$dir/openbox.txt" 2>&1 &
wm=$!
sleep 1
"$game" --scene MainMenu --seed 3 --data-dir "$dir/data" --summary "$dir/summary.json" \
  --script "$dir/script.txt" > "$dir/game.txt" 2>&1 &
pid=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zandrel$' | head -n 1)
if [ -z "$win" ]; then
  echo "no game window appeared within 60 s" > "$dir/step.txt"
  kill "$pid" "$wm"
  exit 1
fi
xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus --sync "$win"
sleep 1
# "Jugar", the menu's start control, at 1280x720.
xdotool mousemove --window "$win" 485 450 click 1
sleep 4
# The run starts 2 s after the game scene has loaded: hold Space over several seconds.
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
  xdotool keydown --window "$win" space
  sleep 0.6
  xdotool keyup --window "$win" space
  sleep 0.3
done
xdotool key --window "$win" alt+F4
wait "$pid"
echo $? > "$dir/exit"
kill "$wm" 2> /dev/null
