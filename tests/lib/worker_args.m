function args = worker_args(worker)
  % Argument matrix that makes a spawned octave-cli run tests/workers/<worker>.m.
  args = char('--norc', '--no-window-system', '-q', [getenv('VEXA_TEST_DIR') '/workers/' worker '.m']);
end
