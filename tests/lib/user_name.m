function name = user_name()
  % The user name the gateway puts in the default host file's name.
  name = getenv('USERNAME');
  if isempty(name), name = getenv('USER'); end
  if isempty(name), [~, name] = system('id -un'); name = strtrim(name); end
end
