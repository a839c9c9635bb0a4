import { commandQuery } from './commandQuery';

/** The tasks of one status chip; "all" asks for every task. */
export const maintenanceTasksQuery = (chip: string) =>
  commandQuery('list_maintenance_tasks', { status: chip === 'all' ? null : chip });

export const projectTasksQuery = (projectId: number) =>
  commandQuery('list_maintenance_tasks_for_project', { projectId });

export const maintenanceProjectsQuery = commandQuery('list_maintenance_projects');

export const maintenanceMaterialsQuery = commandQuery('list_maintenance_materials', { projectId: null });

export const projectMaterialsQuery = (projectId: number) => commandQuery('list_maintenance_materials', { projectId });

export const annualMaintenanceQuery = commandQuery('list_annual_maintenance');
