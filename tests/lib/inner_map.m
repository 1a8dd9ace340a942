% A program started from a caller that has a live pool: it has no pool of
% its own yet, and maps with workers of its own.
crash_dumps_octave_core(false);  % ended by a halt: no workspace file where it started
addpath(getenv('VEXA_MEX_DIR'));
vexa_start();
printf('inner %d %d\n', isempty(vexa_pool_workers()), isequal(vexa_cellfun(@(x) x * 5, {1, 2}, 'Workers', 1), [5 10]));
vexa_pool_close();
vexa(305);
