function r = with_subfunction()
  % Maps a subfunction of this file, which the workers cannot see.
  r = vexa_cellfun(@helper, {1, 2});
end

function y = helper(x)
  y = x + 1;
end
